/*
 * Hands the store's pending question to the views and their answer back to the store, keeping no
 * copy of either. Each method first checks that a store exists; without one the getters give false
 * or empty strings and the answers do nothing.
 */
#include "wallet/topup/StoreSheet.h"

#include "platform/Store.h"

StoreSheet::StoreSheet() {
    if (Store::hasSharedInstance())
        connect(&Store::sharedInstance(), &Store::askingChanged, this, &StoreSheet::changed);
}

bool StoreSheet::isAsking() const {
    return Store::hasSharedInstance() && Store::sharedInstance().isAsking();
}

QString StoreSheet::product() const {
    return Store::hasSharedInstance() ? Store::sharedInstance().productTitle() : QString();
}

QString StoreSheet::price() const {
    return Store::hasSharedInstance() ? Store::sharedInstance().productPrice() : QString();
}

void StoreSheet::confirm() {
    if (Store::hasSharedInstance())
        Store::sharedInstance().confirm();
}

void StoreSheet::cancel() {
    if (Store::hasSharedInstance())
        Store::sharedInstance().cancel();
}

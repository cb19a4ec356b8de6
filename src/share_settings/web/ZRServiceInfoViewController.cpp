/*
 * Sets up a web page that shows the shared environment's policy address under a fixed title.
 */
#include "share_settings/web/ZRServiceInfoViewController.h"

#include "shell/ZRLiveAppEnvironment.h"

ZRServiceInfoViewController::ZRServiceInfoViewController(QObject* parent)
    : ZRH5ViewController(Unchanged{}, ZRLiveAppEnvironment::sharedInstance().getPolicyUrl(), parent) {
    setTitle(QStringLiteral("服务协议"));
}

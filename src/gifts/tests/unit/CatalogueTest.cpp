/*
 * Runs the gift catalogue against the backend: a refresh stores the lists in files, the packs they
 * name are fetched into a PackStore, and the tests read both back. refresh() turns the catalogue's
 * callback into a return value by waiting for it. Packs arrive later than the list, so a test
 * waits for installed() before it looks into a pack folder or changes one. Unforced refreshes are
 * held to one in 600 s, so the tests either force the next one or move the clock.
 */
#include "gifts/catalogue/GiftCatalogue.h"
#include "gifts/packs/PackStore.h"
#include "gifts/tests/unit/Backend.h"
#include "platform/Files.h"

#include <QImage>
#include <QNetworkReply>
#include <QSignalSpy>

namespace {

class Catalogue : public BackendTest {
protected:
    void SetUp() override {
        // A failed start ends SetUp here and gtest then skips the test body, so the empty
        // optionals are not dereferenced there.
        ASSERT_TRUE(start());
        packs.emplace(platform.paths.cachesPath());
        catalogue.emplace(*api, &*packs);
    }

    /// Runs a refresh to its answer; nothing when it gave none.
    std::optional<bool> refresh(GiftCatalogue::Kind kind, bool force) {
        // `take` writes to this local by reference, so the function has to outlast the call; the
        // wait below is there for that as well as for the answer.
        std::optional<bool> answer;
        QSignalSpy stored(&*catalogue, &GiftCatalogue::stored);
        const auto take = [&](bool haveItems) { answer = haveItems; };
        force ? catalogue->forceGetGiftTypeFromNet(kind, take) : catalogue->getGiftTypeFromNet(kind, take);
        // A refresh that says nothing is over once the client has no call out: its reply was delivered on arrival,
        // or it asked for nothing.
        EXPECT_TRUE(waitUntil([&] { return answer.has_value() || !callsOut(); }));
        return answer;
    }

    bool callsOut() const {
        // Qt makes a reply a child of its network manager, so the children are the calls made. A
        // finished reply stays a child until it is deleted, hence the isFinished() test.
        const QList<QNetworkReply*> replies = api->transport().network().findChildren<QNetworkReply*>();
        return std::any_of(replies.begin(), replies.end(),
                           [](const QNetworkReply* reply) { return !reply->isFinished(); });
    }

    /// The pack is present and its fetch is over: a pack still on its way is not fetched again.
    bool installed(const QString& giftId) const {
        return packs->haveLocalImagesWithGiftID(giftId) && !packs->isBusy(giftId);
    }

    QString roomFile() const { return catalogue->filePath(GiftCatalogue::kRoomFile); }

    // Declared before `catalogue`, which is given a pointer to it, so that the store is destroyed
    // last.
    std::optional<PackStore> packs;
    std::optional<GiftCatalogue> catalogue;
};

TEST_F(Catalogue, AFreshProfileStoresBothCataloguesAndFetchesTheirPacks) {
    QSignalSpy stored(&*catalogue, &GiftCatalogue::stored);
    EXPECT_FALSE(catalogue->ishaveDatainLocal(GiftCatalogue::Kind::Room));
    EXPECT_EQ(refresh(GiftCatalogue::Kind::Room, false), true);
    EXPECT_EQ(refresh(GiftCatalogue::Kind::PrivateChat, true), true);
    EXPECT_EQ(stored.size(), 2) << "readers hear of every stored list";

    const QList<ZRGiftTypeModel> gifts = catalogue->getGiftTypeFromLocal(GiftCatalogue::Kind::Room);
    // On an empty list is_sorted and all_of both pass, so the size is asserted before they are
    // asked.
    ASSERT_GE(gifts.size(), 6);
    EXPECT_TRUE(std::is_sorted(gifts.begin(), gifts.end(),
                               [](const auto& a, const auto& b) { return a.listorder < b.listorder; }));
    EXPECT_TRUE(std::all_of(gifts.begin(), gifts.end(), [](const auto& gift) { return gift.status == 1; }));
    EXPECT_FALSE(catalogue->getGiftTypeFromLocal(GiftCatalogue::Kind::PrivateChat).isEmpty());
    // An assertion rather than an expectation, because first() on an empty list is not allowed.
    ASSERT_EQ(catalogue->getDanmuTypeFromLocal().size(), 1);
    EXPECT_EQ(catalogue->getDanmuTypeFromLocal().first().type, ZRGiftTypeModel::BulletPrice);
    ASSERT_TRUE(catalogue->presenterRedEnvelopModel());
    EXPECT_EQ(catalogue->presenterRedEnvelopModel()->type, ZRGiftTypeModel::AnchorEnvelope);
    EXPECT_FALSE(catalogue->getRedEnvelopGiftCover().isEmpty());
    EXPECT_GT(catalogue->getGiftVersion_Local(GiftCatalogue::Kind::Room), 0);
    for (const char* name : {GiftCatalogue::kRoomFile, GiftCatalogue::kHiddenFile, GiftCatalogue::kPrivateFile})
        EXPECT_TRUE(QFile::exists(catalogue->filePath(name))) << name;

    QStringList withPacks;
    for (const ZRGiftTypeModel& gift : gifts)
        if (!gift.fileurl.isEmpty())
            withPacks << QString::number(gift.giftid);
    ASSERT_FALSE(withPacks.isEmpty());
    // A pack's frames show before its worker has cleared the archive away and reported back.
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(withPacks.begin(), withPacks.end(), [&](const QString& id) { return installed(id); });
    }));
    const QStringList frames = packs->getLocalImagesPathArray_byGiftID(withPacks.first());
    ASSERT_GE(frames.size(), 2);
    EXPECT_EQ(frames.size(), packs->getLocalImagesCount(withPacks.first()));
    // Frame names count from zero, so n frames end at n - 1: two frames end in 01.png.
    EXPECT_TRUE(frames.last().endsWith(PackStore::frameName(static_cast<int>(frames.size()) - 1)));
    EXPECT_TRUE(QImage(frames.first()).width() > 0);
    EXPECT_TRUE(QDir(platform.paths.cachesPath())
                    .entryList({".pack-*", ".unpacking-*"}, QDir::AllEntries | QDir::Hidden)
                    .isEmpty())
        << "the archive and the staging folder are gone";

    // After a restart the packs are there before any refresh.
    catalogue.reset();
    // Goes after the catalogue, which was built with a pointer to this store.
    packs.reset();
    PackStore again(platform.paths.cachesPath());
    GiftCatalogue reread(*api, &again);
    // No refresh runs after the rebuild, so the new store can know the gift and its frames only
    // from what was left on disk.
    EXPECT_TRUE(again.haveLocalImagesWithGiftID(withPacks.first()));
    EXPECT_EQ(again.getLocalImagesPathArray_byGiftID(withPacks.first()), frames);
}

TEST_F(Catalogue, VersionsFollowTheFileAndAForcedRefreshAlwaysAnswers) {
    // A saved version with no list file beside it. Were 57 sent as it stands, the backend could
    // take the client as up to date and send no list.
    ZRUserDefaultTool::addObject(57, "gift_version");
    EXPECT_EQ(refresh(GiftCatalogue::Kind::Room, false), true) << "no items: version 0 goes out";
    EXPECT_GT(catalogue->getGiftVersion_Local(GiftCatalogue::Kind::Room), 0);

    EXPECT_EQ(refresh(GiftCatalogue::Kind::Room, true), true) << "unchanged, yet the gift button hears back";

    ASSERT_TRUE(files::write(roomFile(), "not an archive"));
    EXPECT_FALSE(catalogue->ishaveDatainLocal(GiftCatalogue::Kind::Room));
    EXPECT_TRUE(catalogue->getGiftTypeFromLocal(GiftCatalogue::Kind::Room).isEmpty());
    // The broken file does not lift the 600 s limit, so an unforced refresh makes no call and
    // `take` is not run.
    EXPECT_EQ(refresh(GiftCatalogue::Kind::Room, false), std::nullopt) << "asked 600 s ago at most";
    // One second past the 600 s limit, so the next unforced refresh may ask again.
    advance(std::chrono::seconds(601));
    EXPECT_EQ(refresh(GiftCatalogue::Kind::Room, false), true)
        << "an unreadable file sends version 0, so the list comes again";
    EXPECT_TRUE(catalogue->ishaveDatainLocal(GiftCatalogue::Kind::Room));
}

TEST_F(Catalogue, AFolderWithoutFramesIsNoPackAndIsFetchedAgain) {
    ASSERT_EQ(refresh(GiftCatalogue::Kind::Room, false), true);
    const auto gifts = catalogue->getGiftTypeFromLocal(GiftCatalogue::Kind::Room);
    const auto withPack = std::find_if(gifts.begin(), gifts.end(), [](const auto& g) { return !g.fileurl.isEmpty(); });
    ASSERT_NE(withPack, gifts.end());
    const QString id = QString::number(withPack->giftid);
    // The files are deleted below, so the fetch must be over first; otherwise its worker could
    // still be busy with the same folder.
    ASSERT_TRUE(waitUntil([&] { return installed(id); }));

    const QString folder = packs->folderFor(id, withPack->fileurl);
    const qint64 count = packs->getLocalImagesCount(id);
    // Only the files go and the folder stays, which shows that the existence of a folder is not
    // enough to make a pack.
    for (const QString& frame : QDir(folder).entryList(QDir::Files))
        QFile::remove(folder + '/' + frame);
    EXPECT_FALSE(packs->haveLocalImagesWithGiftID(id)) << "a half-made pack is absent";
    EXPECT_EQ(packs->getLocalImagesCount(id), 0);

    // Forced, because the refresh above has just used up the 600 s allowance.
    EXPECT_EQ(refresh(GiftCatalogue::Kind::Room, true), true);
    EXPECT_TRUE(waitUntil([&] { return installed(id); })) << "each refresh fetches what is missing";
    EXPECT_EQ(packs->getLocalImagesCount(id), count);
    EXPECT_FALSE(packs->haveLocalImagesWithGiftID("99999")) << "a gift the catalogue does not know";
}

} // namespace

// The room's part in its private chat: it only opens the panels, which live in the messages module.
#include "live_room/LiveRoomScreen.h"
#include "live_room/UserCard.h"

void LiveRoomScreen::liveChatListBtnDid() {
    privateChat_.liveChatListBtnDid();
}

void LiveRoomScreen::chatWithMe() {
    UserCard* card = visit() ? visit()->card() : nullptr;
    if (!card || !card->isOpen())
        return;
    const LiveMember member = card->member();
    const int isfocus = card->follow()->isfocus();
    card->close();
    privateChat_.chatWithMe(member.memberid, member.nickname, member.avatar, isfocus);
}

void LiveRoomScreen::holdForPrivateChat() {
    // Open panels cover the room: the lock button lies beneath them and the close button waits.
    if (visit_)
        visit_->holdForPrivateChat(privateChat_.listOpen() || privateChat_.chatOpen());
}

#pragma once
// Telling the player of something that concerns them while they may be looking elsewhere: a
// pager message, a game starting in their slot, being kicked from a slot. The front end decides
// whether it is needed (the window minimised or in the background) and how it is shown.

#include <string_view>

namespace hangarnet {

enum class Notice { PagerMessage, GameStarting, KickedFromSlot };

class Notifier {
  public:
    virtual ~Notifier() = default;
    // `title` and `text` are plain text in the lobby's code page, never markup.
    virtual void Notify(Notice notice, std::string_view title, std::string_view text) = 0;
};

}  // namespace hangarnet

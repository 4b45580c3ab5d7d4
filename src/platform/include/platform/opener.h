#pragma once

#include <QString>

class QWidget;

namespace platform {

// Hands a web address, exactly as given, to the desktop's default handler for its scheme (the user's
// browser), and returns without waiting for it. What happens then is the handler's affair: a failure
// shows nothing here. `owner` is the window that asked, for a platform that parents its own messages.
void openAddress(const QString &address, QWidget *owner);

} // namespace platform

#pragma once
// Engine services: the interface of local notifications (none on the desktop).

#include <cstdint>
#include <string>

class Notifications;

// Local notifications by key. No provider exists on the desktop.
class NotificationService {
public:
    using Handler = void (*)(const std::string& key);

    virtual ~NotificationService() = default;
    virtual void Init(Notifications* callbacks) = 0;
    virtual void Shutdown() = 0;
    // Texts in UTF-8; the game passes an empty extra text and 0 for the number.
    virtual void Schedule(const std::string& key, const std::string& text, const std::string& actionText,
                          const std::string& extra, int number, int64_t fireTimeSeconds) = 0;
    virtual void Cancel(const std::string& key) = 0;
    virtual void SetHandler(Handler handler) = 0;
};

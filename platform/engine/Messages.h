#pragma once
// Messages to scene objects by name and method, the way a platform side calls into the
// game: send() is thread-safe and queues the message on the main thread, so it arrives
// at the next frame's drain; deliver() hands it over now. A message reaches every alive
// MessageReceiver component of the first active object with that name.
#include <string>

namespace engine {

class MessageReceiver {
public:
    virtual ~MessageReceiver() = default;
    // True when the method is one this receiver has.
    virtual bool receiveMessage(const std::string& method, const std::string& arg) = 0;
};

struct Messages {
    static void send(std::string objectName, std::string method, std::string arg);
    // False (with a warning) when no object of that name or no receiver of the method.
    static bool deliver(const std::string& objectName, const std::string& method, const std::string& arg);
};

}  // namespace engine

#pragma once

#include <QString>

namespace platform {

// A named mutex that a program holds while it runs: a lock file of that name in the
// user's private folder, locked until the holder ends. The system creates such
// names for others to see; none of our programs tests them.
class NamedMutex {
public:
    explicit NamedMutex(const QString& name);
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    bool held() const { return descriptor_ >= 0; }

private:
    int descriptor_ = -1;
};

}  // namespace platform

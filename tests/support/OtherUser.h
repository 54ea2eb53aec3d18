#pragma once
// Another local user of the machine, for tests of what one user can do to
// another's run in a shared folder: a child process that root turns into
// that user at once. It runs its step when told to (Run), as that user,
// and answers whether the step succeeded; it ends with the object. Tests
// that use it skip unless they run as root (OtherUser::Possible).

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace quarnet::testing {

class OtherUser {
public:
    static constexpr uid_t kUid = 54321;

    static bool Possible() { return ::geteuid() == 0; }

    explicit OtherUser(const std::function<bool()>& step) {
        if (::pipe(go_) != 0 || ::pipe(answer_) != 0) return;
        pid_ = ::fork();
        if (pid_ != 0) return;
        char answer = 'n';
        const bool becameOther = ::setgroups(0, nullptr) == 0 && ::setgid(kUid) == 0 && ::setuid(kUid) == 0;
        char go = 0;
        if (::read(go_[0], &go, 1) == 1 && go == 'g' && becameOther) answer = step() ? 'y' : 'n';
        (void)!::write(answer_[1], &answer, 1);
        (void)!::read(go_[0], &go, 1);  // until released
        ::_exit(0);
    }
    ~OtherUser() {
        if (pid_ > 0) {
            (void)!::write(go_[1], "x", 1);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        for (int fd : {go_[0], go_[1], answer_[0], answer_[1]}) {
            if (fd >= 0) ::close(fd);
        }
    }
    OtherUser(const OtherUser&) = delete;
    OtherUser& operator=(const OtherUser&) = delete;

    // Runs the step now, waiting for it; whether it succeeded. Once only.
    bool Run() {
        char answer = 0;
        return pid_ > 0 && ::write(go_[1], "g", 1) == 1 && ::read(answer_[0], &answer, 1) == 1 && answer == 'y';
    }

private:
    pid_t pid_ = -1;
    int go_[2] = {-1, -1};
    int answer_[2] = {-1, -1};
};

}  // namespace quarnet::testing

#pragma once
// Test support: a descriptor whose reads give some text and then fail with EIO, as a failing
// disk or a pen-drive pulled out partway would. It is the master side of a pseudo-terminal whose
// other side wrote the text (raw, a few kilobytes at most) and closed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace aerolavra::teste {

// The caller closes the descriptor; -1 when no pseudo-terminal could be made.
inline int descritorQueFalhaDepois(const std::string& texto) {
    const int mestre = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (mestre < 0 || ::grantpt(mestre) != 0 || ::unlockpt(mestre) != 0) {
        ADD_FAILURE() << "posix_openpt";
        return -1;
    }
    const int escravo = ::open(::ptsname(mestre), O_RDWR | O_NOCTTY);
    termios modo{};
    if (escravo < 0 || ::tcgetattr(escravo, &modo) != 0) {
        ADD_FAILURE() << "ptsname";
        ::close(mestre);
        return -1;
    }
    ::cfmakeraw(&modo);
    ::tcsetattr(escravo, TCSANOW, &modo);
    EXPECT_EQ(::write(escravo, texto.data(), texto.size()), static_cast<ssize_t>(texto.size()));
    ::close(escravo);
    return mestre;
}

} // namespace aerolavra::teste

#include "util/linhas.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace aerolavra {

namespace {

constexpr std::size_t tamanhoBuffer = 64 * 1024;

} // namespace

TLeitorLinhas::TLeitorLinhas(int descritor, std::size_t limite)
    : descritor_(descritor), limite_(limite), buffer_(tamanhoBuffer) {
    if (descritor_ < 0) {
        falhou_ = true;
        erro_ = EBADF;
    }
}

TLeitorLinhas::TLeitorLinhas(const std::string& caminho, std::size_t limite)
    : descritor_(::open(caminho.c_str(), O_RDONLY | O_CLOEXEC)), proprio_(true), limite_(limite),
      buffer_(tamanhoBuffer) {
    if (descritor_ < 0) {
        falhou_ = true;
        erro_ = errno;
    }
}

TLeitorLinhas::~TLeitorLinhas() {
    if (proprio_ && descritor_ >= 0) {
        ::close(descritor_);
    }
}

bool TLeitorLinhas::encher() {
    if (terminou_ || descritor_ < 0) {
        return false;
    }
    inicio_ = 0;
    fim_ = 0;
    for (;;) {
        const ssize_t lidos = ::read(descritor_, buffer_.data(), buffer_.size());
        if (lidos > 0) {
            fim_ = static_cast<std::size_t>(lidos);
            return true;
        }
        if (lidos < 0 && errno == EINTR) {
            continue;
        }
        terminou_ = true;
        if (lidos < 0) {
            falhou_ = true;
            erro_ = errno;
        }
        return false;
    }
}

bool TLeitorLinhas::proxima(std::string& linha) {
    for (;;) {
        linha.clear();
        bool longa = false;   // over the limit: the rest of it up to its break is passed over
        bool algo = false;    // something of this line was read, even if only its break
        bool quebrou = false; // it ended in its LF, not at the end of the text
        while (!quebrou) {
            if (inicio_ == fim_ && !encher()) {
                break;
            }
            const char* comeco = buffer_.data() + inicio_;
            const char* final = buffer_.data() + fim_;
            const char* quebra = std::find(comeco, final, '\n');
            const auto pedaco = static_cast<std::size_t>(quebra - comeco);
            algo = true;
            // Room for the CR of a CR LF beyond the limit, which is on the line's own text.
            if (!longa && linha.size() + pedaco > limite_ + 1) {
                longa = true;
                linha.clear();
            } else if (!longa) {
                linha.append(comeco, pedaco);
            }
            inicio_ += pedaco;
            if (quebra != final) {
                ++inicio_; // the LF
                quebrou = true;
            }
        }
        if (falhou_ || !algo) {
            return false; // a line cut by a read error is not a line
        }
        if (!linha.empty() && linha.back() == '\r') {
            linha.pop_back();
        }
        if (!longa && linha.size() <= limite_) {
            return true;
        }
        ++longasDescartadas_;
        if (!quebrou) {
            return false;
        }
    }
}

} // namespace aerolavra

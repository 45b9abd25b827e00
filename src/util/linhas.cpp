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
    : descritor_(descritor), limite_(limite), buffer_(tamanhoBuffer) {}

TLeitorLinhas::TLeitorLinhas(const std::string& caminho, std::size_t limite)
    : descritor_(::open(caminho.c_str(), O_RDONLY | O_CLOEXEC)), proprio_(true), limite_(limite),
      buffer_(tamanhoBuffer) {
    if (descritor_ < 0) {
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
    linha.clear();
    bool longa = false;
    bool algo = false; // something of this line was read, even if only its break
    for (;;) {
        if (inicio_ == fim_ && !encher()) {
            if (falhou_) {
                return false;
            }
            if (!algo) {
                return false;
            }
            break; // a last line without its break
        }
        const char* comeco = buffer_.data() + inicio_;
        const char* final = buffer_.data() + fim_;
        const char* quebra = std::find(comeco, final, '\n');
        const auto pedaco = static_cast<std::size_t>(quebra - comeco);
        algo = true;
        if (!longa) {
            if (linha.size() + pedaco > limite_) {
                longa = true;
                linha.clear();
                linha.shrink_to_fit();
            } else {
                linha.append(comeco, pedaco);
            }
        }
        inicio_ += pedaco;
        if (quebra != final) {
            ++inicio_; // the LF
            if (!longa) {
                break;
            }
            // The over-long line ends here: go on with the next one.
            ++longasDescartadas_;
            longa = false;
            algo = false;
        }
    }
    if (longa) {
        ++longasDescartadas_;
        return false;
    }
    if (!linha.empty() && linha.back() == '\r') {
        linha.pop_back();
    }
    return true;
}

} // namespace aerolavra

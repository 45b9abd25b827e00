#pragma once
// Reading text a line at a time in constant memory. Track files come back from power cuts
// zero-filled, and a log or a device can be endless without a line break: a reader that holds a
// whole line could take the panel's memory. A line longer than the limit is skipped up to its
// line break, and reading goes on with the next one. A read error is told apart from the end of
// the text, so that part of a file is never taken for all of it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace aerolavra {

class TLeitorLinhas {
public:
    // Track records are under 100 bytes and header lines under a few kilobytes.
    static constexpr std::size_t limitePadrao = 64 * 1024;

    // Reads the descriptor, which stays the caller's (standard input, say).
    explicit TLeitorLinhas(int descritor, std::size_t limite = limitePadrao);
    // Opens a file for reading; check aberto(). A folder opens but fails at the first read.
    explicit TLeitorLinhas(const std::string& caminho, std::size_t limite = limitePadrao);
    ~TLeitorLinhas();
    TLeitorLinhas(const TLeitorLinhas&) = delete;
    TLeitorLinhas& operator=(const TLeitorLinhas&) = delete;

    bool aberto() const { return descritor_ >= 0; }
    // The next line, without its LF and a CR before it. False at the end of the text or on a
    // read error; a last line without a break is a line.
    bool proxima(std::string& linha);
    // The text could not be opened, or a read failed (not the end of the text): what was read is
    // not the whole text.
    bool falhou() const { return falhou_; }
    int erro() const { return erro_; } // errno of the failed read or open
    // Lines skipped for being longer than the limit.
    std::uint64_t longasDescartadas() const { return longasDescartadas_; }

private:
    bool encher();

    int descritor_ = -1;
    bool proprio_ = false;
    std::size_t limite_;
    std::vector<char> buffer_;
    std::size_t inicio_ = 0;
    std::size_t fim_ = 0;
    bool terminou_ = false;
    bool falhou_ = false;
    int erro_ = 0;
    std::uint64_t longasDescartadas_ = 0;
};

} // namespace aerolavra

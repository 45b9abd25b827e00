#pragma once
// How a long transfer lets the screen keep its wait indicator moving: the operation calls back
// before each job or file with how many are done and how many there are, and now and then in
// between while one large file is read or copied.

#include <cstddef>
#include <functional>

namespace aerolavra {

using TProgresso = std::function<void(std::size_t feitos, std::size_t total)>;

} // namespace aerolavra

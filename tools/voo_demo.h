#pragma once
// The demonstration flights: one crop-spraying job flown in two flights from a grass strip, near
// 21°50' S, 47°30' W. Each flight starts parked, takes off, ferries to a field of 1500 m x 800 m,
// sprays back-and-forth passes 18 m apart with the valve open over the field and closed in the
// turns, and lands again; the second flight takes up the passes where the first left them. The
// job has a few unsprayed strips (a pass flown too far from the last, the valve shut over a
// pond, a late start at the edge) and one overlap.
//
// The receiver is sampled five times a second: a position fix with DGPS quality and its
// satellites, a course and speed, and the date once a second. The files hold them as records of a
// track file, fixes exactly as the recorder stores them, so that playback hands the reading loop
// what a receiver would have. The same flight serves the tests, the benchmarks and the pictures
// of the screens.

#include <string>
#include <string_view>
#include <vector>

#include "gps/sentencas.h"
#include "track/arquivo_trabalho.h"

namespace aerolavra::demo {

inline constexpr int quantidadeVoos = 2;
inline constexpr double larguraFaixaVoo = 18.0; // metres, the swath of the job

// One sample of the receiver.
struct TEpocaVoo {
    double segundos = 0;  // UTC time of day
    double latitude = 0;  // minutes of arc, negative south
    double longitude = 0; // minutes of arc, negative west
    double altitude = 0;  // metres above sea level
    double velocidadeKmh = 0;
    double rumo = 0; // true course, degrees
    int satelites = 0;
    bool pulverizando = false;
};

// "ArquivoVoo1.demo", "ArquivoVoo2.demo"
std::string nomeArquivoVoo(int numero);

// The job's header (Windows-1252) and each flight's phase line.
CabecalhoTrabalho cabecalhoVoo();
DadosFase faseVoo(int numero);

// The samples of flight 1 or 2, in time order.
std::vector<TEpocaVoo> epocasVoo(int numero);

// The sentences a receiver sends for a sample, checksum included.
std::string sentencaGGA(const TEpocaVoo& epoca);
std::string sentencaVTG(const TEpocaVoo& epoca);
std::string sentencaZDA(const TEpocaVoo& epoca);

// The plain records of a flight in file order: for every sample the fix as the recorder stores it
// and the course record, and once a second the date record, each ending in the spray flag.
std::vector<std::string> registrosVoo(int numero);

// The fixes of a flight as a track of the job `idTrabalho`.
TLeitura leiturasVoo(int numero, std::string_view idTrabalho);

// Writes the file in one step (a temporary beside it, then renamed); false on failure.
bool gravarArquivoVoo(int numero, const std::string& caminho);

} // namespace aerolavra::demo

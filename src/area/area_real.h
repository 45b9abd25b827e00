#pragma once
// The ground a job really sprayed. The panel's figure is the sprayed distance of its own plane
// times the plain swath width: it stretches east-west distances by 1/cos(latitude) and counts
// ground flown twice as twice the area. Here the same swaths the panel draws (one rectangle per
// sprayed segment, as wide as the swath with its overspray, from one kept fix to the next) are
// laid in the job's local plane, and the ground is their union; what the swaths hold beyond it
// is the overlap.
//
// The union is measured on a fine coverage raster (cells a hundredth of the swath wide, at most a
// quarter of a metre), held in tiles only where swaths fall, so a far-flung or long job costs
// what it covers. Against an exact polygon union it agrees to a few thousandths of a percent on
// whole jobs (a cell's width at the ends of each run of swaths, at worst) in a fraction of the
// time: the exact union of a day's overlapping swaths takes seconds.

#include <array>
#include <cstddef>
#include <vector>

#include "area/projecao.h"
#include "gps/sentencas.h"

namespace aerolavra {

struct ParametrosArea {
    double largura = 0;   // W, metres
    double overspray = 0; // percent: the swaths are W + W * overspray / 100 wide
    int passo = 1;        // decimation step of the drawn track (passoLeituras); 1 keeps every fix
};

// One sprayed segment's rectangle in the local plane, corners in order around it.
struct FaixaLocal {
    std::array<PontoLocal, 4> cantos;
    double area = 0;        // square metres
};

struct TFaixasTrabalho {
    TProjecaoLocal projecao; // about the centre of the swaths (of the fixes, when none)
    std::vector<FaixaLocal> faixas;
    double larguraAumentada = 0; // metres
    double distanciaPainel = 0;  // the panel's sprayed distance, metres of its own plane
};

// The swaths of the panel's whole-track view, on the ground. Segments the panel skips (0 m, or a
// jump of 200 m and more) give none; a fix whose position does not convert gives none either.
TFaixasTrabalho faixasTrabalho(const TLeitura& leituras, const ParametrosArea& parametros);

// Cell side of the coverage raster for swaths of this width, metres.
double celulaCobertura(double larguraAumentada);

// The area of the union of the swaths, square metres, on a raster of that cell side: a cell
// counts when its centre lies in a swath.
double areaUniao(const std::vector<FaixaLocal>& faixas, double celula);

struct ResultadoArea {
    double hectaresPulverizados = 0;   // the union of the swaths
    double hectaresFaixas = 0;         // the swaths added up
    double hectaresSobreposicao = 0;   // the swaths beyond their union
    double percentualSobreposicao = 0; // of the swaths added up: the share sprayed on sprayed ground
    double distanciaPainel = 0;        // metres, as the panel counts them
    double hectaresPainel = 0;         // the panel's figure: distanciaPainel x W / 10000
    std::size_t quantidadeFaixas = 0;
};

ResultadoArea resumirArea(const TFaixasTrabalho& faixas, double largura);
ResultadoArea calcularAreaReal(const TLeitura& leituras, const ParametrosArea& parametros);

} // namespace aerolavra

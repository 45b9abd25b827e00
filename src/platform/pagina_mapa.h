#pragma once
// The one-page picture of a job that goes to the pen-drive with its track file: a legend with the
// job's data, a compass rose, the map as the viewer shows it, the grid size, ruled lines for
// notes and a footer, 720 x 920 pixels, saved as a JPEG of quality 100. The map is handed in as
// a picture already drawn (the viewer's own framebuffer, or an offscreen context), never taken
// from the screen, so nothing that happens to lie above the viewer can end up on the page.

#include <QDateTime>
#include <QImage>
#include <QString>

#include <optional>

namespace aerolavra {

inline constexpr int larguraPagina = 720;
inline constexpr int alturaPagina = 920;
inline constexpr int ladoMapaPagina = 600; // the viewer's map panel
inline constexpr int esquerdaMapaPagina = 60;
inline constexpr int topoMapaPagina = 110;

inline constexpr auto sloganPagina = "Precisão no ar";

// The legend's values, as texts already formatted by the viewer.
struct TDadosPagina {
    QDateTime inicio;     // the job's start date: it names the file
    QString area;         // "12,50 ha"
    QString overSpray;    // "10"
    QString larguraFaixa; // "18"
    QString aviao;        // "PT-ABC (  Ipanema ) "
    QString vasao;        // "20 L/ha"
    QString produto;
    QString descricaoArea;
    QString cliente;
    int grade = 0; // metres; 0 leaves the grid line out
};

// The page's legend lines, from the top, as written (their leading blanks included).
QStringList linhasLegenda(const TDadosPagina& dados);
// "Aerolavra - <slogan>" with three blanks after every letter and seven between words.
QString textoRodape();

QImage desenharPagina(const TDadosPagina& dados, const QImage& mapa);

// "<yyyymmdd>_<client>_<area>_<product>", made safe as a file name.
QString nomeBasePagina(const TDadosPagina& dados);

// Writes the picture as a baseline JPEG of the given quality, full colour resolution. The file
// appears whole or not at all: it is written beside, flushed to the disk and renamed. False,
// with the reason in `erro`, on any failure.
bool gravarJpeg(const QImage& imagem, const QString& caminho, int qualidade, QString* erro = nullptr);

// The page of the job saved in `pasta` as <nomeBasePagina>.jpg: its full path, or nothing when it
// could not be written.
std::optional<QString> exportarMapa(const TDadosPagina& dados, const QImage& mapa, const QString& pasta);

} // namespace aerolavra

/*
 * Writes a two-page A4 PDF report of a spray job. The first page holds the job's records, the area
 * figures and the phases; the second holds a map of the swaths and of the path flown with the
 * valve closed, with corner coordinates, north arrows, a scale bar and a signature block.
 * escreverRelatorio builds the swaths and area from the readings, projects each GGA fix that has a
 * position into the same local plane, and frames the map. It then paints through TPagina, whose
 * vertical cursor is kept in millimetres. The two public entry points load the records and the
 * track through carregarTrabalho, optionally overriding overspray, and choose the destination
 * path.
 */
#include "report/relatorio.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPolygonF>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <system_error>

#include "area/area_real.h"
#include "track/arquivo_trabalho.h"
#include "track/carregamento.h"
#include "util/nome_arquivo.h"
#include "util/pastas.h"

namespace aerolavra {

namespace {

// Must equal the resolution set on the writer, because mm() converts with it and the painter works
// in device dots.
constexpr int resolucao = 300;       // dots per inch of the page
constexpr double margem = 15;        // mm
// The A4 width of 210 mm less the two 15 mm margins.
constexpr double largura = 180;      // mm of the page's width inside the margins
// At 170 mm on the page this is about 299 dots per inch, close to the page's own resolution.
constexpr int ladoImagemMapa = 2000; // pixels of the map picture

// Millimetres to device dots: 25.4 mm gives 300 dots, and 15 mm gives about 177.2.
double mm(double milimetros) {
    return milimetros * resolucao / 25.4;
}

// Built on each call; its Brazilian format puts a comma as the decimal separator.
QLocale brasil() {
    QLocale l(QLocale::Portuguese, QLocale::Brazil);
    return l;
}

QString decimal(double valor, int casas) {
    return brasil().toString(valor, 'f', casas);
}

// Twelve significant digits in 'g' form drop trailing zeros, so 20.0 prints "20" and 12.5 prints
// "12,5".
QString curto(double valor) {
    return brasil().toString(valor, 'g', 12);
}

// Blank or whitespace-only values print as an em dash.
QString ouTraco(const QString& texto) {
    return texto.trimmed().isEmpty() ? QStringLiteral("—") : texto;
}

// 22°50'01,2" S
QString grausMinutosSegundos(double graus, bool latitude) {
    // Zero counts as north or east.
    const QChar hemisferio = latitude ? (graus < 0 ? u'S' : u'N') : (graus < 0 ? u'W' : u'E');
    const double absoluto = std::fabs(graus);
    // Truncation splits the value: 22.83367 gives g=22, 0.83367×60=50.0202 so m=50, and
    // s=0.0202×60≈1.212, printed 22°50'01,2".
    int g = static_cast<int>(absoluto);
    int m = static_cast<int>((absoluto - g) * 60);
    double s = ((absoluto - g) * 60 - m) * 60;
    // A carried minute can overflow into the degrees: 10°59'59,97" becomes 11°00'00,0".
    if (std::lround(s * 10) >= 600) { // 59,96" shows as 60,0": carry it
        s = 0;
        if (++m == 60) {
            m = 0;
            ++g;
        }
    }
    // Minutes are padded to two digits and the seconds text to four characters, so "1,2" becomes
    // "01,2".
    return QStringLiteral("%1°%2'%3\" %4")
        .arg(g)
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(brasil().toString(s, 'f', 1).rightJustified(4, QLatin1Char('0')))
        .arg(hemisferio);
}

QFont fonte(double pontos, bool negrito = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

// The square of the local plane the map shows: the swaths (or, without any, the fixes) with a
// margin, as the viewer frames the job on its sprayed extent.
struct Enquadramento {
    // Centre of the square in local-plane metres.
    double centroLeste = 0;
    double centroNorte = 0;
    // Kept when there is nothing to frame.
    double lado = 100; // metres
};

// Takes the bounding box of every swath corner, and uses the fixes only when there are no swaths.
// The side is the larger extent ×1.08 plus twice the widened swath width, with a floor of 100 m.
// Example: an 800×500 m box with larguraAumentada 22 gives 800×1.08+44 = 908 m.
Enquadramento enquadrar(const TFaixasTrabalho& faixas, const std::vector<PontoLocal>& fixos) {
    TCaixa caixa;
    for (const FaixaLocal& f : faixas.faixas) {
        for (const PontoLocal& p : f.cantos) {
            caixa.incluir(p.leste, p.norte);
        }
    }
    if (faixas.faixas.empty()) {
        for (const PontoLocal& p : fixos) {
            caixa.incluir(p.leste, p.norte);
        }
    }
    Enquadramento e;
    // With no swaths and no fixes the map shows the default 100 m square around the local origin.
    if (caixa.vazia()) {
        return e;
    }
    e.centroLeste = (caixa.xMin + caixa.xMax) / 2;
    e.centroNorte = (caixa.yMin + caixa.yMax) / 2;
    e.lado = std::max(100.0,
                      std::max(caixa.xMax - caixa.xMin, caixa.yMax - caixa.yMin) * 1.08 + 2 * faixas.larguraAumentada);
    return e;
}

// The map as a picture, north up: the swaths in green, the path flown with the valve closed in red.
QImage desenharMapa(const TFaixasTrabalho& faixas, const std::vector<PontoLocal>& fixos,
                    const std::vector<bool>& pulverizando, const Enquadramento& e) {
    QImage imagem(ladoImagemMapa, ladoImagemMapa, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    // Pixels per metre: a 908 m side gives about 2.2.
    const double escala = ladoImagemMapa / e.lado;
    // East is measured from the square's left edge; north is flipped because image y grows
    // downward.
    const auto pixel = [&](const PontoLocal& q) {
        return QPointF((q.leste - (e.centroLeste - e.lado / 2)) * escala,
                       ((e.centroNorte + e.lado / 2) - q.norte) * escala);
    };
    p.setPen(Qt::NoPen);
    // Alpha 150 blends each swath over what is already drawn, so overlapping swaths come out
    // darker.
    p.setBrush(QColor(40, 170, 60, 150));
    for (const FaixaLocal& f : faixas.faixas) {
        const QPointF cantos[4] = {pixel(f.cantos[0]), pixel(f.cantos[1]), pixel(f.cantos[2]), pixel(f.cantos[3])};
        p.drawPolygon(cantos, 4);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(200, 0, 0), 2));
    // fixos and pulverizando are filled in step, so index k matches in both. A segment is drawn
    // from fix k when that fix had the valve closed and the next fix lies within 200 m; longer
    // jumps are left out. The k + 1 test also keeps an empty vector from underflowing.
    for (std::size_t k = 0; k + 1 < fixos.size(); ++k) {
        if (!pulverizando[k] &&
            std::hypot(fixos[k + 1].leste - fixos[k].leste, fixos[k + 1].norte - fixos[k].norte) < 200) {
            p.drawLine(pixel(fixos[k]), pixel(fixos[k + 1]));
        }
    }
    return imagem;
}

// 1, 2 or 5 times a power of ten, at most `maximo`.
double comprimentoRedondo(double maximo) {
    // The largest power of ten not above maximo, then the largest of 5, 2 or 1 times it that fits:
    // 227 gives potencia 100, 500 is too large, so 200.
    const double potencia = std::pow(10.0, std::floor(std::log10(maximo)));
    for (const double m : {5.0, 2.0, 1.0}) {
        if (m * potencia <= maximo) {
            return m * potencia;
        }
    }
    return potencia;
}

QString textoDistancia(double metros) {
    // 1500 prints "1,5 km"; 200 prints "200 m".
    return metros >= 1000 ? curto(metros / 1000) + QStringLiteral(" km") : curto(metros) + QStringLiteral(" m");
}

// An arrow from `base` pointing `rumo` degrees clockwise from up, with its label at the tip.
void seta(QPainter& p, QPointF base, double comprimento, double rumo, const QString& rotulo, const QColor& cor) {
    // save/restore hand the caller back its transform, pen, brush and font.
    p.save();
    p.translate(base);
    // With y pointing down, a positive Qt rotation turns clockwise, so rumo 0 points up the page.
    p.rotate(rumo);
    p.setPen(QPen(cor, mm(0.5)));
    p.setBrush(cor);
    p.drawLine(QPointF(0, 0), QPointF(0, -comprimento));
    const QPointF ponta[3] = {QPointF(0, -comprimento - mm(1.5)), QPointF(-mm(1.5), -comprimento + mm(2)),
                              QPointF(mm(1.5), -comprimento + mm(2))};
    p.drawPolygon(ponta, 3);
    // Moves past the arrowhead and undoes the rotation so the label stays upright whatever the
    // bearing.
    p.translate(0, -comprimento - mm(3.5));
    p.rotate(-rumo);
    p.setFont(fonte(8, true));
    p.drawText(QRectF(-mm(8), -mm(2.5), mm(16), mm(5)), Qt::AlignCenter, rotulo);
    p.restore();
}

// Writes text and rules at a cursor: x, widths and y are in millimetres and are converted with
// mm() only when drawing.
class TPagina {
public:
    explicit TPagina(QPainter& p) : p_(p) {}

    double y = 0; // mm from the top of the printable area

    // The box is 1.2 font heights tall with text centred vertically, and text wider than the box
    // is cut with an ellipsis.
    void texto(double x, double larguraCaixa, const QString& t, const QFont& f, Qt::Alignment a = Qt::AlignLeft) {
        p_.setFont(f);
        const QFontMetricsF m(f, p_.device());
        p_.drawText(QRectF(mm(x), mm(y), mm(larguraCaixa), m.height() * 1.2), a | Qt::AlignVCenter,
                    m.elidedText(t, Qt::ElideRight, mm(larguraCaixa)));
    }
    // Spans the full content width at the cursor and leaves the black pen set on the painter.
    void linha(double espessura = 0.3) {
        p_.setPen(QPen(Qt::black, mm(espessura)));
        p_.drawLine(QPointF(0, mm(y)), QPointF(mm(largura), mm(y)));
    }
    // "label: value" rows, two to a line.
    void campos(const std::vector<std::pair<QString, QString>>& pares) {
        // Even entries go in the left half and odd ones at 90 mm. Each has a 38 mm label and a 50
        // mm value box. The cursor drops 6.5 mm after each pair or after a last unpaired entry, so
        // ten pairs take five rows, 32.5 mm.
        for (std::size_t i = 0; i < pares.size(); ++i) {
            const double x = (i % 2) * largura / 2;
            texto(x, 38, pares[i].first, fonte(9, true));
            texto(x + 38, largura / 2 - 40, ouTraco(pares[i].second), fonte(9.5));
            if (i % 2 == 1 || i + 1 == pares.size()) {
                y += 6.5;
            }
        }
    }

private:
    QPainter& p_;
};

} // namespace

std::string escreverRelatorio(const TDadosTrabalho& dados, const TLeitura& leituras, const std::string& caminhoPdf) {
    // The swaths use the job's width and overspray, and the area summary is derived from them.
    const TFaixasTrabalho faixas = faixasTrabalho(leituras, {dados.largura, dados.overspray, 1});
    const ResultadoArea area = resumirArea(faixas, dados.largura);

    std::vector<PontoLocal> fixos;
    std::vector<bool> pulverizando;
    // Only GGA readings with a usable position become fixes; the spray flag is taken as the
    // opposite of the closed-valve flag.
    for (const auto& mensagem : leituras) {
        const auto* fixo = dynamic_cast<const TGGA*>(mensagem.get());
        if (fixo == nullptr) {
            continue;
        }
        if (const auto g = posicaoGeografica(*fixo)) {
            fixos.push_back(faixas.projecao.projetar(*g));
            pulverizando.push_back(!fixo->sprayFechado());
        }
    }
    const Enquadramento quadro = enquadrar(faixas, fixos);

    // The PDF is built beside the destination; any leftover partial file from an earlier attempt
    // is deleted first.
    const QString temporario = QString::fromStdString(caminhoPdf + ".parcial");
    QFile::remove(temporario);
    {
        QPdfWriter pdf(temporario);
        pdf.setResolution(resolucao);
        // Margins are in millimetres, so the painter's origin is the top-left of the printable
        // area, where the cursor's y starts.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(margem, margem, margem, margem), QPageLayout::Millimeter));
        pdf.setTitle(QStringLiteral("Relatório operacional — trabalho %1").arg(dados.idTrabalho));
        pdf.setCreator(QStringLiteral("Aerolavra"));
        QPainter p;
        if (!p.begin(&pdf)) {
            return "não foi possível criar " + caminhoPdf;
        }
        TPagina pg(p);

        // Page 1: the job.
        pg.texto(0, 140, QStringLiteral("Relatório Operacional de Aplicação Aérea"), fonte(15, true));
        // The box runs from 120 mm to 180 mm, so the job number is right-aligned to the right
        // margin.
        pg.texto(120, 60, QStringLiteral("Trabalho nº %1").arg(dados.idTrabalho), fonte(11, true), Qt::AlignRight);
        pg.y += 10;
        pg.linha(0.5);
        pg.y += 3;
        // The flow rate is joined with its unit type only when it is not empty; otherwise the row
        // shows a dash.
        pg.campos({
            {QStringLiteral("Contratante:"), dados.cliente},
            {QStringLiteral("Propriedade:"), dados.area},
            {QStringLiteral("Aeronave:"), dados.aviao},
            {QStringLiteral("Matrícula:"), dados.prefixo},
            {QStringLiteral("Piloto:"), dados.piloto},
            {QStringLiteral("Licença (DAC):"), dados.dac},
            {QStringLiteral("Produto:"), dados.produto},
            {QStringLiteral("Vazão:"), dados.vasao.isEmpty() ? QString() : dados.vasao + u' ' + dados.tipoVasao},
            {QStringLiteral("Largura da faixa:"), curto(dados.largura) + QStringLiteral(" m")},
            {QStringLiteral("Over spray:"), curto(dados.overspray) + QStringLiteral(" %")},
        });
        pg.y += 2;
        pg.linha();
        pg.y += 3;

        pg.texto(0, largura, QStringLiteral("Área"), fonte(11, true));
        pg.y += 7;
        pg.campos({
            {QStringLiteral("Área tratada:"), decimal(area.hectaresPulverizados, 2) + QStringLiteral(" ha")},
            {QStringLiteral("Área do painel:"), decimal(area.hectaresPainel, 2) + QStringLiteral(" ha")},
            {QStringLiteral("Sobreposição:"), decimal(area.hectaresSobreposicao, 2) + QStringLiteral(" ha (") +
                                                  decimal(area.percentualSobreposicao, 1) +
                                                  QStringLiteral(" % das faixas)")},
            {QStringLiteral("Faixas somadas:"), decimal(area.hectaresFaixas, 2) + QStringLiteral(" ha")},
        });
        pg.y += 1;
        const QString notaArea = QStringLiteral(
            "Área tratada: a união das faixas pulverizadas (largura com over spray), medida no elipsoide WGS 84 "
            "em torno do centro do trabalho. Área do painel: a distância pulverizada no plano do painel vezes a "
            "largura da faixa, como o painel a mostra: conta duas vezes o que foi sobreposto e não corrige a "
            "escala leste-oeste pela latitude.");
        p.setFont(fonte(7.5));
        // The note box is 14 mm tall, and the cursor moves 15 mm whatever the note's length.
        const QRectF caixaNota(0, mm(pg.y), mm(largura), mm(14));
        p.drawText(caixaNota, Qt::TextWordWrap, notaArea);
        pg.y += 15;
        pg.linha();
        pg.y += 3;

        pg.texto(0, largura, QStringLiteral("Fases"), fonte(11, true));
        pg.y += 7;
        // Left edges of the four phase columns, in millimetres.
        const double colunas[] = {0, 30, 75, 120};
        const QString titulos[] = {QStringLiteral("Fase"), QStringLiteral("Data"), QStringLiteral("Início"),
                                   QStringLiteral("Fim")};
        for (int c = 0; c < 4; ++c) {
            pg.texto(colunas[c], 45, titulos[c], fonte(9, true));
        }
        pg.y += 6;
        // At most 22 phase rows are drawn; any more are reported as a count line.
        constexpr std::size_t maximoFases = 22;
        for (std::size_t i = 0; i < dados.fases.size() && i < maximoFases; ++i) {
            const TFaseTrabalho& f = dados.fases[i];
            pg.texto(colunas[0], 30, f.idFaseTrabalho != 0 ? QString::number(f.idFaseTrabalho) : QStringLiteral("—"),
                     fonte(9.5));
            pg.texto(colunas[1], 45,
                     f.data.isValid() ? f.data.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("—"),
                     fonte(9.5));
            pg.texto(colunas[2], 45, ouTraco(f.inicio), fonte(9.5));
            pg.texto(colunas[3], 60, ouTraco(f.fim), fonte(9.5));
            pg.y += 5.5;
        }
        if (dados.fases.size() > maximoFases) {
            pg.texto(0, largura, QStringLiteral("… e mais %1 fases").arg(dados.fases.size() - maximoFases), fonte(9));
            pg.y += 5.5;
        }
        // An empty list gets a single placeholder row.
        if (dados.fases.empty()) {
            pg.texto(0, largura, QStringLiteral("Nenhuma fase registrada"), fonte(9.5));
            pg.y += 5.5;
        }
        p.setFont(fonte(7.5));
        p.drawText(QRectF(0, mm(pg.y + 1), mm(largura), mm(12)), Qt::TextWordWrap,
                   QStringLiteral("Horários: dos registros de data do receptor (UTC) quando o arquivo do trabalho os "
                                  "tem; senão o início é a hora da linha de fase (relógio do painel ao abrir o "
                                  "trabalho) e o fim da última fase é a última gravação do arquivo."));

        // Page 2: the map and the signature.
        pdf.newPage();
        // The cursor restarts at the top of the new page.
        pg.y = 0;
        pg.texto(0, largura,
                 QStringLiteral("Mapa do trabalho nº %1 — %2, %3").arg(dados.idTrabalho).arg(dados.cliente, dados.area),
                 fonte(11, true));
        pg.y += 9;
        const double ladoMapa = 170; // mm
        // Centres the 170 mm map in the 180 mm width, 5 mm from the left margin.
        const double xMapa = (largura - ladoMapa) / 2;
        const double yMapa = pg.y + 6;
        const QRectF retanguloMapa(mm(xMapa), mm(yMapa), mm(ladoMapa), mm(ladoMapa));
        // The 2000-pixel picture is scaled into the 170 mm square.
        p.drawImage(retanguloMapa, desenharMapa(faixas, fixos, pulverizando, quadro));
        p.setPen(QPen(Qt::black, mm(0.3)));
        p.setBrush(Qt::NoBrush);
        p.drawRect(retanguloMapa);

        // The corners' coordinates, outside the map's corners.
        const double meio = quadro.lado / 2;
        // Inverts a corner of the framed square through the same projection as the swaths; (-1, 1)
        // is the north-west corner and (1, -1) the south-east.
        const auto canto = [&](double sinalLeste, double sinalNorte) {
            const PontoGeografico g = faixas.projecao.inverter(
                {quadro.centroLeste + sinalLeste * meio, quadro.centroNorte + sinalNorte * meio});
            return grausMinutosSegundos(g.latitude, true) + QStringLiteral("   ") +
                   grausMinutosSegundos(g.longitude, false);
        };
        // The top corner labels sit 5 mm above the map and the bottom ones just below it.
        pg.y = yMapa - 5;
        pg.texto(xMapa, 85, canto(-1, 1), fonte(7.5));
        // A box starting 85 mm before the map's right edge, right-aligned, ends the label flush
        // with that edge.
        pg.texto(xMapa + ladoMapa - 85, 85, canto(1, 1), fonte(7.5), Qt::AlignRight);
        pg.y = yMapa + ladoMapa + 0.5;
        pg.texto(xMapa, 85, canto(-1, -1), fonte(7.5));
        pg.texto(xMapa + ladoMapa - 85, 85, canto(1, -1), fonte(7.5), Qt::AlignRight);

        // True and magnetic north: the magnetic course is the true one plus the declination, so
        // magnetic north lies at the true bearing minus it.
        const QPointF rosa(mm(xMapa + ladoMapa - 14), mm(yMapa + 24));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 220));
        p.drawEllipse(rosa, mm(12), mm(12));
        seta(p, rosa, mm(8.5), 0, QStringLiteral("NV"), Qt::black);
        // Example: a declination of 21 turns the magnetic arrow 21° counter-clockwise from up.
        seta(p, rosa, mm(4), -dados.declinacao, QStringLiteral("NM"), QColor(0, 60, 170));

        // The scale bar, a round length of at most a quarter of the map.
        const double metrosPorMm = quadro.lado / ladoMapa;
        const double barra = comprimentoRedondo(quadro.lado / 4);
        const double barraMm = barra / metrosPorMm;
        const double yBarra = yMapa + ladoMapa + 8;
        p.setPen(QPen(Qt::black, mm(0.3)));
        // Four quarters of the bar alternate black and white.
        for (int i = 0; i < 4; ++i) {
            p.setBrush(i % 2 == 0 ? Qt::black : Qt::white);
            p.drawRect(QRectF(mm(xMapa + i * barraMm / 4), mm(yBarra), mm(barraMm / 4), mm(2)));
        }
        pg.y = yBarra + 2.5;
        // The 10 mm box starting 5 mm before the map centres "0" on the bar's start, and the 30 mm
        // box centres the length on its end.
        pg.texto(xMapa - 5, 10, QStringLiteral("0"), fonte(8), Qt::AlignCenter);
        pg.texto(xMapa + barraMm - 15, 30, textoDistancia(barra), fonte(8), Qt::AlignCenter);
        pg.y = yBarra - 1;
        // The declination text starts 8 mm past the bar and takes the width that remains.
        pg.texto(xMapa + barraMm + 8, largura - barraMm - 10,
                 QStringLiteral("Declinação magnética: %1°").arg(dados.declinacao), fonte(8));
        pg.y = yBarra + 7;
        pg.texto(xMapa, ladoMapa,
                 QStringLiteral("Faixas pulverizadas em verde; percurso sem pulverizar em vermelho; norte verdadeiro "
                                "(NV) para cima"),
                 fonte(8));

        // The signature.
        pg.y = 247;
        p.setPen(QPen(Qt::black, mm(0.3)));
        p.drawLine(QPointF(mm(40), mm(pg.y)), QPointF(mm(140), mm(pg.y)));
        pg.y += 1;
        pg.texto(15, 150, QStringLiteral("Engenheiro(a) agrônomo(a) responsável — nome, CREA e assinatura"), fonte(8.5),
                 Qt::AlignCenter);
        pg.y += 8;
        pg.texto(0, largura, QStringLiteral("Local e data: ______________________________________"), fonte(8.5));
        // If the painter fails to finish, the partial file is deleted and the destination is left
        // untouched.
        if (!p.end()) {
            QFile::remove(temporario);
            return "falha ao escrever " + caminhoPdf;
        }
    }
    // On the disk before it takes its name: a pen-drive pulled out after the notice holds the
    // whole report or none.
    if (!substituirArquivo(temporario.toStdString(), caminhoPdf)) {
        // errno is read at once, because QFile::remove could change it.
        const int erro = errno;
        QFile::remove(temporario);
        return "não foi possível gravar " + caminhoPdf + ": " + std::error_code(erro, std::generic_category()).message();
    }
    // An empty string means success.
    return {};
}

namespace {

// erro is empty only when both dados and trilha are filled.
struct TrabalhoCarregado {
    std::optional<TDadosTrabalho> dados;
    std::optional<TrilhaCarregada> trilha;
    std::string erro;
};

// A null overspray keeps the stored value; otherwise it replaces it before anything uses it. Phase
// times are filled from the track file only after that file loads.
TrabalhoCarregado carregarTrabalho(TdmTabelas& dm, std::int64_t idTrabalho, const double* overspray) {
    TrabalhoCarregado t;
    t.dados = lerDadosTrabalho(dm, idTrabalho);
    if (!t.dados) {
        t.erro = "trabalho " + std::to_string(idTrabalho) + " não encontrado";
        return t;
    }
    if (overspray != nullptr) {
        t.dados->overspray = *overspray;
    }
    const std::string arquivo = caminhoArquivoTrabalho(idTrabalho);
    t.trilha = carregarTrilha(arquivo, std::to_string(idTrabalho));
    if (!t.trilha) {
        t.erro = "não foi possível ler " + arquivo;
        return t;
    }
    preencherHorarios(*t.dados, arquivo);
    return t;
}

} // namespace

TResultadoRelatorio gravarRelatorioTrabalho(TdmTabelas& dm, std::int64_t idTrabalho, const std::string& caminhoPdf,
                                            const double* overspray) {
    TResultadoRelatorio resultado;
    const TrabalhoCarregado t = carregarTrabalho(dm, idTrabalho, overspray);
    // The dereferences run only when erro is empty, which carregarTrabalho ties to both parts
    // being present.
    resultado.erro = t.erro.empty() ? escreverRelatorio(*t.dados, t.trilha->leituras, caminhoPdf) : t.erro;
    if (resultado.sucesso()) {
        resultado.caminho = caminhoPdf;
    }
    return resultado;
}

TResultadoRelatorio gravarRelatorioNaPasta(TdmTabelas& dm, std::int64_t idTrabalho, const std::string& pastaDestino,
                                           const double* overspray) {
    TResultadoRelatorio resultado;
    const TrabalhoCarregado t = carregarTrabalho(dm, idTrabalho, overspray);
    if (!t.erro.empty()) {
        resultado.erro = t.erro;
        return resultado;
    }
    // The file name comes from the job's copy base name, made safe for the file system and joined
    // to the folder with "/".
    const std::string caminho = pastaDestino + "/" + nomeArquivoSeguro(nomeBaseCopia(*t.dados).toStdString()) + ".pdf";
    resultado.erro = escreverRelatorio(*t.dados, t.trilha->leituras, caminho);
    if (resultado.sucesso()) {
        resultado.caminho = caminho;
    }
    return resultado;
}

} // namespace aerolavra

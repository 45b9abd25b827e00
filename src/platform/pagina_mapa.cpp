/*
 * Draws a job's one-page picture and saves it as a JPEG. desenharPagina paints onto a white page
 * with a black border: the legend lines from linhasLegenda, a compass rose from the resources, the
 * supplied map fitted into its square, the grid line, six ruled lines and the footer from
 * textoRodape. gravarJpeg converts the page to packed RGB and compresses it in memory through
 * libjpeg (comprimir). It then writes the bytes to a temporary file beside the target and only
 * afterwards replaces the target. exportarMapa joins these steps under the name nomeBasePagina
 * gives.
 */
#include "platform/pagina_mapa.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QSvgRenderer>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "records/nome_trabalho.h"
#include "util/cp1252.h"
#include "util/nome_arquivo.h"
#include "util/pastas.h"
#include "util/texto.h"

namespace aerolavra {

namespace {

constexpr int pixelsFonte = 11; // the 8-point bold of a plain canvas: the longest legend line fits
constexpr int esquerdaLegenda = 65;
constexpr int topoLegenda = 13;
// The legend lines start 20 pixels apart from y 13, so the fifth line's top is at 13 + 20 × 4 =
// 93, above the map's top at 110.
constexpr int passoLegenda = 20;

QFont fontePagina() {
    QFont fonte(QStringLiteral("DejaVu Sans"));
    fonte.setPixelSize(pixelsFonte);
    fonte.setBold(true);
    return fonte;
}

// Text with its top left corner at (x, y).
void escrever(QPainter& pintor, int x, int y, const QString& texto) {
    // The box runs to the page's right edge and is two font heights tall. Text wider than the box
    // is cut off at it, not wrapped.
    pintor.drawText(QRect(x, y, larguraPagina - x, pixelsFonte * 2), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                    texto);
}

// libjpeg reports a failure by calling error_exit, which must not return: it jumps back to the
// call that started the compression. Only plain data lives between the two.
struct ErroJpeg {
    // padrao must stay the first member: libjpeg keeps only a pointer to it, and sairComErro casts
    // that pointer back to the whole ErroJpeg.
    jpeg_error_mgr padrao;
    std::jmp_buf salto;
    char mensagem[JMSG_LENGTH_MAX];
};

void sairComErro(j_common_ptr info) {
    auto* erro = reinterpret_cast<ErroJpeg*>(info->err);
    (*info->err->format_message)(info, erro->mensagem);
    // Returns into comprimir's setjmp with the value 1, after format_message has filled mensagem.
    std::longjmp(erro->salto, 1);
}

// RGB rows in, a JPEG in memory out (malloc'd; the caller frees it).
bool comprimir(const unsigned char* pixels, int largura, int altura, int bytesLinha, int qualidade,
               unsigned char** saida, unsigned long* tamanho, char* mensagem) {
    jpeg_compress_struct info;
    ErroJpeg erro;
    info.err = jpeg_std_error(&erro.padrao);
    erro.padrao.error_exit = sairComErro;
    erro.mensagem[0] = '\0';
    // setjmp gives 0 on the first pass. A nonzero value means libjpeg failed later on; the object
    // is then destroyed and the message copied out for the caller.
    if (setjmp(erro.salto) != 0) {
        jpeg_destroy_compress(&info);
        std::snprintf(mensagem, JMSG_LENGTH_MAX, "%s", erro.mensagem);
        return false;
    }
    jpeg_create_compress(&info);
    // libjpeg allocates the output buffer itself and sets *saida and *tamanho.
    jpeg_mem_dest(&info, saida, tamanho);
    info.image_width = static_cast<JDIMENSION>(largura);
    info.image_height = static_cast<JDIMENSION>(altura);
    // Three components per pixel, matching the Format_RGB888 rows that gravarJpeg passes in.
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // TRUE keeps the quantization tables within baseline JPEG limits.
    jpeg_set_quality(&info, qualidade, TRUE);
    // Full colour resolution: the thin red path and the swaths' outlines keep their colours.
    for (int i = 0; i < info.num_components; ++i) {
        info.comp_info[i].h_samp_factor = 1;
        info.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Rows are found through bytesLinha, not width × 3, because a QImage row is padded to four
        // bytes. A 721-pixel RGB888 row holds 2163 bytes of pixels but takes 2164.
        JSAMPROW linha = const_cast<JSAMPROW>(pixels + static_cast<std::size_t>(info.next_scanline) * bytesLinha);
        jpeg_write_scanlines(&info, &linha, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

QStringList linhasLegenda(const TDadosPagina& d) {
    return {
        QStringLiteral("            Cliente: ") + d.cliente,
        QString::fromUtf8("            Área: ") + d.descricaoArea,
        QStringLiteral("            Produto: ") + d.produto + QString::fromUtf8("    Vazão: ") + d.vasao,
        QString::fromUtf8("            Avião: ") + d.aviao,
        QStringLiteral("            Largura da Faixa: ") + d.larguraFaixa +
            QStringLiteral(" metros         Over Spray: ") + d.overSpray + QStringLiteral(" %") +
            QString::fromUtf8("                 Área aplicada: ") + d.area,
    };
}

QString textoRodape() {
    // Spaced letter by letter in Windows-1252, where every letter is one character.
    const std::string texto = utf8ParaCp1252(std::string("Aerolavra - ") + sloganPagina);
    // Converting back to UTF-8 hands Qt the accented letters it expects.
    return QString::fromStdString(cp1252ParaUtf8(espacarTexto(texto, 3, 7)));
}

QImage desenharPagina(const TDadosPagina& dados, const QImage& mapa) {
    QImage pagina(larguraPagina, alturaPagina, QImage::Format_RGB32);
    pagina.fill(Qt::white);
    QPainter pintor(&pagina);
    pintor.setPen(QPen(Qt::black, 1));
    pintor.setBrush(Qt::white);
    // The rectangle is drawn at width − 1 and height − 1, so its right and bottom edges land on
    // the last column and row inside the 720 × 920 image.
    pintor.drawRect(0, 0, larguraPagina - 1, alturaPagina - 1);
    pintor.setFont(fontePagina());
    pintor.setRenderHint(QPainter::TextAntialiasing, true);

    const QStringList legenda = linhasLegenda(dados);
    for (int i = 0; i < legenda.size(); ++i) {
        escrever(pintor, esquerdaLegenda, topoLegenda + passoLegenda * i, legenda[i]);
    }

    QSvgRenderer rosa(QStringLiteral(":/pagina/rosa.svg"));
    // When the rose resource is missing or unreadable, the rose is left out and the rest of the
    // page is still drawn.
    if (rosa.isValid()) {
        pintor.setRenderHint(QPainter::Antialiasing, true);
        // The rose is drawn at its own default size with its corner at (7, 21), left of the legend
        // text at x 65.
        rosa.render(&pintor, QRectF(QPointF(7, 21), QSizeF(rosa.defaultSize())));
        pintor.setRenderHint(QPainter::Antialiasing, false);
    }
    if (!mapa.isNull()) {
        const QRect lugar(esquerdaMapaPagina, topoMapaPagina, ladoMapaPagina, ladoMapaPagina);
        // A map of another size is stretched to 600 × 600 without keeping its aspect ratio. A null
        // map leaves the square blank.
        pintor.drawImage(lugar, mapa.size() == lugar.size()
                                    ? mapa
                                    : mapa.scaled(lugar.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    if (dados.grade > 0) {
        // y is 600 + 111 = 711, just below the map square, which ends at 110 + 600 = 710.
        escrever(pintor, 55, ladoMapaPagina + 111,
                 QStringLiteral("Grid: ") + QString::number(dados.grade) + QStringLiteral(" metros"));
    }
    pintor.setPen(QPen(Qt::black, 1));
    // Six lines run from x 60 to 660, at y 755, 780 and on to 880.
    for (int i = 1; i <= 6; ++i) {
        const int y = 730 + 25 * i;
        pintor.drawLine(60, y, 660, y);
    }
    escrever(pintor, 14, 900, textoRodape());
    // Ending the painter finishes every drawing before the image is returned.
    pintor.end();
    return pagina;
}

QString nomeBasePagina(const TDadosPagina& d) {
    const QString nome = nomeBaseTrabalho(d.inicio, d.cliente, d.descricaoArea, d.produto);
    // Client, area or product text with a path separator or a character a FAT drive refuses cannot
    // move the file or break its name.
    return QString::fromStdString(nomeArquivoSeguro(nome.toStdString()));
}

bool gravarJpeg(const QImage& imagem, const QString& caminho, int qualidade, QString* erro) {
    const auto falhar = [&](const QString& motivo) {
        if (erro != nullptr) {
            *erro = motivo;
        }
        return false;
    };
    if (imagem.isNull()) {
        return falhar(QStringLiteral("imagem vazia"));
    }
    // The conversion gives three bytes per pixel with no alpha, the layout comprimir expects.
    const QImage rgb = imagem.convertToFormat(QImage::Format_RGB888);
    unsigned char* dados = nullptr;
    unsigned long tamanho = 0;
    char mensagem[JMSG_LENGTH_MAX] = {};
    const bool comprimido = comprimir(rgb.constBits(), rgb.width(), rgb.height(), static_cast<int>(rgb.bytesPerLine()),
                                      qualidade, &dados, &tamanho, mensagem);
    // The bytes are copied out so the libjpeg buffer can be freed at once, on success and on
    // failure alike.
    const QByteArray jpeg =
        comprimido ? QByteArray(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho)) : QByteArray();
    std::free(dados);
    if (!comprimido) {
        return falhar(QString::fromLocal8Bit(mensagem));
    }
    // Writing to "<path>.tmp" and then replacing the target means a failed write never leaves half
    // a JPEG under the real name. The temporary file is removed on each failure.
    const QString temporario = caminho + QStringLiteral(".tmp");
    QFile arquivo(temporario);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || arquivo.write(jpeg) != jpeg.size() ||
        !arquivo.flush()) {
        // The reason is read before the file is closed and removed.
        const QString motivo = arquivo.errorString();
        arquivo.close();
        QFile::remove(temporario);
        return falhar(motivo);
    }
    arquivo.close();
    if (!substituirArquivo(QFile::encodeName(temporario).toStdString(), QFile::encodeName(caminho).toStdString())) {
        QFile::remove(temporario);
        return falhar(QStringLiteral("não foi possível gravar ") + caminho);
    }
    return true;
}

std::optional<QString> exportarMapa(const TDadosPagina& dados, const QImage& mapa, const QString& pasta) {
    const QString caminho = QDir(pasta).filePath(nomeBasePagina(dados) + QStringLiteral(".jpg"));
    // The page is drawn and then written at quality 100.
    if (!gravarJpeg(desenharPagina(dados, mapa), caminho, 100)) {
        return std::nullopt;
    }
    return caminho;
}

} // namespace aerolavra

/*
 * Implements the panel. Every setter stores its value and asks for a repaint. paintEvent draws
 * from the outside in, and each stage shrinks the rectangle the next stage gets. A left press
 * followed by a left release still inside emits clicado, and every pointer move emits movido.
 */
#include "screens/base/painel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <qdrawutil.h>

#include "util/cor.h"

namespace aerolavra {

QColor corDeRGB(std::uint32_t cor) {
    const TCorRGB c = desempacotarCor(cor);
    return QColor(c.r, c.g, c.b);
}

QPixmap desenharLogo(const QSize& caixa, const QColor& fundo) {
    QSvgRenderer logo(QStringLiteral(":/icones/logo.svg"));
    QSize tamanho = logo.defaultSize();
    // Scales while keeping proportions: a 200 x 100 logo in a 600 x 450 box becomes 600 x 300.
    tamanho.scale(caixa, Qt::KeepAspectRatio);
    QPixmap imagem(tamanho);
    // Filled before painting, so the SVG's transparent parts show fundo.
    imagem.fill(fundo);
    QPainter pintor(&imagem);
    logo.render(&pintor);
    return imagem;
}

TPainel::TPainel(QWidget* pai, const QString& nome, const QString& legenda) : QWidget(pai), legenda_(legenda) {
    setObjectName(nome);
    // A finger moves the pointer with the button down; a mouse may move it without.
    setMouseTracking(true);
}

TPainel::~TPainel() = default;

void TPainel::setLegenda(const QString& legenda) {
    if (legenda_ != legenda) {
        legenda_ = legenda;
        update();
    }
}

void TPainel::setIcone(const QString& caminho) {
    icone_ = caminho;
    // An empty path leaves no renderer, so paintEvent draws no icon.
    desenhoIcone_.reset(caminho.isEmpty() ? nullptr : new QSvgRenderer(caminho));
    update();
}

void TPainel::setBevelInterno(TBevel bevel) {
    bevelInterno_ = bevel;
    update();
}

void TPainel::setBevelExterno(TBevel bevel) {
    bevelExterno_ = bevel;
    update();
}

void TPainel::setLarguraBevel(int largura) {
    larguraBevel_ = largura;
    update();
}

void TPainel::setBordaSimples(bool borda) {
    bordaSimples_ = borda;
    update();
}

void TPainel::setCor(const QColor& cor) {
    if (cor == cor_) {
        return; // the reading loop sets the same colour at every sentence
    }
    cor_ = cor;
    update();
}

void TPainel::setCorFonte(const QColor& cor) {
    corFonte_ = cor;
    update();
}

void TPainel::setAlinhamento(Qt::Alignment alinhamento) {
    alinhamento_ = alinhamento;
    update();
}

void TPainel::setElisao(Qt::TextElideMode elisao) {
    elisao_ = elisao;
    update();
}

QSize TPainel::sizeHint() const {
    // Adds 8 pixels of room on each side of the caption.
    return {fontMetrics().horizontalAdvance(legenda_) + 16, fontMetrics().height() + 16};
}

void TPainel::paintEvent(QPaintEvent*) {
    QPainter pintor(this);
    QRect area = rect();
    if (bordaSimples_) {
        pintor.setPen(palette().color(QPalette::Shadow));
        pintor.drawRect(area.adjusted(0, 0, -1, -1));
        // Later stages start inside the line, so the background does not paint over it.
        area.adjust(1, 1, -1, -1);
    }
    if (cor_.isValid()) {
        pintor.fillRect(area, cor_);
    }
    // Raised: light above and to the left, dark below and to the right; lowered the other way.
    QPalette paleta = palette();
    if (cor_.isValid()) {
        // The bevel shades come from the background colour; without one, the palette's own Light
        // and Dark are used.
        paleta.setColor(QPalette::Light, cor_.lighter(160));
        paleta.setColor(QPalette::Dark, cor_.darker(180));
    }
    // The outer bevel comes first. Each drawn bevel takes larguraBevel from every side, so a 100 x
    // 50 panel with both bevels at width 2 leaves 92 x 42 inside.
    for (const TBevel bevel : {bevelExterno_, bevelInterno_}) {
        if (bevel != TBevel::nenhum && larguraBevel_ > 0) {
            qDrawShadePanel(&pintor, area, paleta, bevel == TBevel::rebaixado, larguraBevel_);
            area.adjust(larguraBevel_, larguraBevel_, -larguraBevel_, -larguraBevel_);
        }
    }
    if (desenhoIcone_ && desenhoIcone_->isValid()) {
        // The icon's side is the remaining height less 12, at most 40 and never negative: a height
        // of 65 gives 40, a height of 30 gives 18.
        const int lado = std::max(0, std::min(area.height() - 12, 40));
        const QRect quadro(area.left() + 8, area.top() + (area.height() - lado) / 2, lado, lado);
        desenhoIcone_->render(&pintor, quadro);
    }
    pintor.setPen(corFonte_.isValid() ? corFonte_ : palette().color(QPalette::WindowText));
    // The caption's rectangle still overlaps the icon, and elision measures against this width.
    const QRect texto = area.adjusted(4, 0, -4, 0);
    pintor.drawText(texto, static_cast<int>(alinhamento_),
                    elisao_ == Qt::ElideNone ? legenda_ : fontMetrics().elidedText(legenda_, elisao_, texto.width()));
}

void TPainel::mousePressEvent(QMouseEvent* evento) {
    if (evento->button() == Qt::LeftButton) {
        pressionado_ = true;
    }
    evento->accept();
}

void TPainel::mouseReleaseEvent(QMouseEvent* evento) {
    // A release off the panel, or one with no left press before it, gives no click.
    const bool tocado =
        pressionado_ && evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint());
    // Cleared before emitting, so the next click always needs a new press.
    pressionado_ = false;
    evento->accept();
    if (tocado) {
        emit clicado(this);
    }
}

void TPainel::mouseMoveEvent(QMouseEvent* evento) {
    evento->accept();
    emit movido(this);
}

} // namespace aerolavra

/*
 * Draws an SVG resource scaled into the widget on a transparent background. It emits clicado for a
 * left-button press and release that both fall on the widget.
 */
#include "screens/job/imagem.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

namespace aerolavra {

TImagem::TImagem(QWidget* pai, const QString& nome, const QString& svg)
    : QWidget(pai), desenho_(std::make_unique<QSvgRenderer>(svg)) {
    setObjectName(nome);
    setAttribute(Qt::WA_TranslucentBackground);
}

TImagem::~TImagem() = default;

void TImagem::paintEvent(QPaintEvent*) {
    // An SVG that failed to load leaves the widget transparent.
    if (!desenho_->isValid()) {
        return;
    }
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    // Scaled to fit, its proportions kept, centred.
    QSizeF tamanho = desenho_->defaultSize();
    tamanho.scale(size(), Qt::KeepAspectRatio);
    // Example: a 100×50 drawing in a 200×200 widget scales to 200×100 and is placed at y 50.
    const QRectF area((width() - tamanho.width()) / 2, (height() - tamanho.height()) / 2, tamanho.width(),
                      tamanho.height());
    desenho_->render(&pintor, area);
}

void TImagem::mousePressEvent(QMouseEvent* evento) {
    pressionado_ = evento->button() == Qt::LeftButton;
    evento->accept();
}

void TImagem::mouseReleaseEvent(QMouseEvent* evento) {
    // A release counts only after a left press on this widget and only while still inside it, so
    // dragging off cancels the tap.
    const bool tocado =
        pressionado_ && evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint());
    pressionado_ = false;
    evento->accept();
    if (tocado) {
        emit clicado();
    }
}

} // namespace aerolavra

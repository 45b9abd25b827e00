#pragma once
// Where a frame puts the map in its view, and which segments can show there at all. The job
// screen follows the aircraft at a few hundred metres across, so most of a long job lies outside
// the view: a segment that cannot reach it is dropped before the arrays are built, and the cost
// of a frame follows what is visible instead of the length of the job. Dropping a segment that
// leaves no pixel changes nothing in the picture.

#include <cstddef>

#include "map/faixas.h"

namespace aerolavra {

struct PontoPlano {
    double x = 0;
    double y = 0;
};

// A transformation of the plane composed as GL composes the model-view: each call multiplies on
// the right, so the last one given is the first applied to a point. x' = a x + c y + e,
// y' = b x + d y + f.
struct TMatrizPlano {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    void transladar(double x, double y);
    void escalar(double k);
    // Counter-clockwise by `graus`, as glRotate about z.
    void rotacionar(double graus);
    PontoPlano aplicar(double x, double y) const;
    // How long one unit of the plane comes out (the scale, whatever the rotation).
    double escala() const;
    // Column-major 4 x 4 for glMultMatrixd; z is left as it is.
    void paraGL(double m[16]) const;
};

// The orthographic window of the view, in view units.
struct RetanguloVista {
    double esquerda = -1;
    double direita = 1;
    double baixo = -1;
    double topo = 1;
};

// The view a frame can show, for the map's points less (origemX, origemY), as the batched arrays
// lay them; `paraVista` takes those to view units. `margem` widens the view on every side, in view
// units, for outlines and line widths.
struct TCorteVista {
    double origemX = 0;
    double origemY = 0;
    TMatrizPlano paraVista;
    RetanguloVista vista;
    double margem = 0;

    // True when some of the rectangle of width `largura` laid along inicio -> fim (a line when the
    // width is 0) can fall inside the view. Errs on the side of keeping.
    bool alcanca(pontoMapa inicio, pontoMapa fim, double largura) const;
};

} // namespace aerolavra

/*
 * Opens an as-applied export read-only as vector data through GDAL and walks every feature of
 * every layer, sorting each into the element it stands for and filling one ExportacaoLida: counts
 * per element, the path's type, vertex count and attributes, the swaths' owned geometry and
 * attributes, and the points by their track index. areaGeografica measures a geometry of
 * longitudes and latitudes by projecting its rings around the centre of its envelope and summing
 * shoelace areas, with holes taken off. Tests read an export with lerExportacao first, then pass
 * its faixas to areaGeografica.
 */
#pragma once
// Test support: an as-applied export read back with GDAL itself, whatever its format, and the
// area of a multipolygon of longitudes and latitudes measured on the ellipsoid.

#include <gtest/gtest.h>

#include <gdal_priv.h>
#include <ogr_geometry.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "area/projecao.h"

namespace aerolavra::teste {

// getX fills longitude and getY latitude when a point is stored, so the field order matches that
// brace initialisation.
struct PontoLido {
    double longitude = 0;
    double latitude = 0;
    bool pulverizando = false;
};

// Only feicoes accumulates; when several features share an element, the last one read overwrites
// attributes, type and geometry.
struct ExportacaoLida {
    std::vector<std::string> camadas;
    std::map<std::string, int> feicoes; // per element: "percurso", "faixas", "ponto"
    OGRwkbGeometryType tipoPercurso = wkbUnknown;
    int verticesPercurso = 0;
    OGRwkbGeometryType tipoFaixas = wkbUnknown;
    // Owned clone, so it outlives the dataset that is closed when lerExportacao returns.
    std::unique_ptr<OGRGeometry> faixas;
    std::map<std::string, std::string> atributosFaixas;
    std::map<std::string, std::string> atributosPercurso;
    std::map<int, PontoLido> pontos; // by their place in the track
};

// Unset and null fields are left out, so map::at on such a name throws instead of yielding an
// empty value.
inline std::map<std::string, std::string> atributos(OGRFeature& f) {
    std::map<std::string, std::string> a;
    for (int i = 0; i < f.GetFieldCount(); ++i) {
        if (f.IsFieldSetAndNotNull(i)) {
            a[f.GetFieldDefnRef(i)->GetNameRef()] = f.GetFieldAsString(i);
        }
    }
    return a;
}

// The element a feature stands for: its layer's name, or the GeoJSON field that says it.
inline std::string elemento(OGRLayer& camada, OGRFeature& f) {
    // A negative index means the feature has no such field, so the layer name decides; the layer
    // named "pontos" maps to "ponto" so every format reports the same keys.
    const int campo = f.GetFieldIndex("elemento");
    if (campo >= 0) {
        return f.GetFieldAsString(campo);
    }
    const std::string nome = camada.GetName();
    return nome == "pontos" ? "ponto" : nome;
}

inline ExportacaoLida lerExportacao(const std::filesystem::path& caminho) {
    // Without registered drivers Open finds no format for the path.
    GDALAllRegister();
    ExportacaoLida lida;
    std::unique_ptr<GDALDataset> ds(
        GDALDataset::Open(caminho.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
    // A non-fatal check, so the caller gets an empty result and its own map::at lookups then fail.
    EXPECT_TRUE(ds) << caminho;
    if (!ds) {
        return lida;
    }
    for (OGRLayer* camada : ds->GetLayers()) {
        lida.camadas.push_back(camada->GetName());
        for (auto& f : *camada) {
            const std::string e = elemento(*camada, *f);
            ++lida.feicoes[e];
            const OGRGeometry* g = f->GetGeometryRef();
            if (e == "percurso" && g != nullptr) {
                // wkbFlatten drops the Z and M flags, so a line with heights still compares equal
                // to wkbLineString.
                lida.tipoPercurso = wkbFlatten(g->getGeometryType());
                lida.verticesPercurso = g->toLineString()->getNumPoints();
                lida.atributosPercurso = atributos(*f);
            } else if (e == "faixas") {
                lida.atributosFaixas = atributos(*f);
                if (g != nullptr) {
                    lida.tipoFaixas = wkbFlatten(g->getGeometryType());
                    // The geometry belongs to the feature, which is released as the loop moves on,
                    // hence the clone.
                    lida.faixas.reset(g->clone());
                }
            } else if (e == "ponto" && g != nullptr) {
                const OGRPoint* p = g->toPoint();
                lida.pontos[f->GetFieldAsInteger("indice")] = {p->getX(), p->getY(),
                                                               f->GetFieldAsInteger("pulveriza") == 1};
            }
        }
    }
    return lida;
}

// Square metres of a polygon or multipolygon of longitudes and latitudes: its rings carried to
// an equal-area plane of the ellipsoid.
inline double areaGeografica(const OGRGeometry& geometria) {
    // Envelope X values are longitudes and Y values latitudes; the projection takes latitude
    // first.
    const OGREnvelope caixa = [&] {
        OGREnvelope e;
        geometria.getEnvelope(&e);
        return e;
    }();
    const TProjecaoLocal projecao({(caixa.MinY + caixa.MaxY) / 2, (caixa.MinX + caixa.MaxX) / 2});
    const auto anel = [&](const OGRLinearRing& r) {
        double soma = 0;
        // Rings repeat their first vertex at the end, so n-1 edges cover them; the square
        // (0,0),(1,0),(1,1),(0,1),(0,0) sums to 2 and yields area 1.
        for (int i = 0; i + 1 < r.getNumPoints(); ++i) {
            const PontoLocal a = projecao.projetar({r.getY(i), r.getX(i)});
            const PontoLocal b = projecao.projetar({r.getY(i + 1), r.getX(i + 1)});
            soma += a.leste * b.norte - b.leste * a.norte;
        }
        return std::fabs(soma) / 2;
    };
    const auto poligono = [&](const OGRPolygon& p) {
        double a = anel(*p.getExteriorRing());
        for (int i = 0; i < p.getNumInteriorRings(); ++i) {
            a -= anel(*p.getInteriorRing(i));
        }
        return a;
    };
    // A single polygon is measured directly; any other type is read as a multipolygon.
    if (wkbFlatten(geometria.getGeometryType()) == wkbPolygon) {
        return poligono(*geometria.toPolygon());
    }
    double total = 0;
    for (const OGRPolygon* p : *geometria.toMultiPolygon()) {
        total += poligono(*p);
    }
    return total;
}

} // namespace aerolavra::teste

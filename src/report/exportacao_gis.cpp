/*
 * Writes a job's track, the union of its sprayed swaths and each of its fixes as GIS features in
 * KML, GeoJSON or shapefile through GDAL. exportarGis builds the swaths from the readings,
 * summarises the area, creates the dataset and drives TEscritorGis. The writer's calls alternate
 * layer by layer: the track layer then its feature, the swath layer then its feature, the point
 * layer then the points. KML and GeoJSON are written to a partial file that replaces the
 * destination only after success; a shapefile export fills a folder with one set of files per
 * layer. GDAL's messages are kept quiet, and its last one becomes the reason in ResultadoGis.
 */
#include "report/exportacao_gis.h"

#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "area/projecao.h"

namespace aerolavra {

namespace {

namespace fs = std::filesystem;

struct FechaDataset {
    // Lets a unique_ptr close the dataset with GDALClose when it leaves scope.
    void operator()(GDALDataset* d) const { GDALClose(d); }
};
using Dataset = std::unique_ptr<GDALDataset, FechaDataset>;

// GDAL's messages are taken as the failure's reason instead of going to standard error.
class SilencioGdal {
public:
    SilencioGdal() {
        // The reset clears a message left by an earlier GDAL call, so erroGdal and the later
        // error-type check see only this export's failures.
        CPLPushErrorHandler(CPLQuietErrorHandler);
        CPLErrorReset();
    }
    ~SilencioGdal() { CPLPopErrorHandler(); }
    SilencioGdal(const SilencioGdal&) = delete;
    SilencioGdal& operator=(const SilencioGdal&) = delete;
};

std::string erroGdal(const std::string& oQue) {
    const char* mensagem = CPLGetLastErrorMsg();
    // With a GDAL message the text reads "what: message"; without one, the caller's text stands
    // alone.
    return mensagem != nullptr && *mensagem != '\0' ? oQue + ": " + mensagem : oQue;
}

const char* nomeDriver(FormatoGis formato) {
    switch (formato) {
    case FormatoGis::kml:
        return "KML";
    case FormatoGis::geojson:
        return "GeoJSON";
    case FormatoGis::shp:
        return "ESRI Shapefile";
    }
    // Outside the enum's values the name is empty, and no driver is found for it.
    return "";
}

// The job's records, as fields of the line and the multipolygon (names of at most ten
// characters, as a shapefile keeps them).
struct CampoTexto {
    const char* nome;
    // Pointer to member, so one table both creates the fields and sets them, and their names
    // cannot drift apart.
    QString TDadosTrabalho::*valor;
};
const CampoTexto camposTexto[] = {
    {"cliente", &TDadosTrabalho::cliente},
    {"area", &TDadosTrabalho::area},
    {"produto", &TDadosTrabalho::produto},
    {"vazao", &TDadosTrabalho::vasao},
    {"tipo_vazao", &TDadosTrabalho::tipoVasao},
    {"aviao", &TDadosTrabalho::aviao},
    {"prefixo", &TDadosTrabalho::prefixo},
    {"piloto", &TDadosTrabalho::piloto},
    {"dac", &TDadosTrabalho::dac},
};

// Holds the three layer pointers. In GeoJSON all three point to one layer whose "elemento" field
// tells the kinds apart, so that layer carries every kind's fields.
class TEscritorGis {
public:
    TEscritorGis(GDALDataset& destino, const ParametrosGis& p, OGRSpatialReference& wgs84)
        : destino_(destino), p_(p), wgs84_(wgs84) {}

    // KML takes the features of one layer before the next layer is made: each layer is made just
    // before its features. GeoJSON has the one layer for all.
    bool criarPercurso() {
        if (p_.formato == FormatoGis::geojson) {
            // wkbUnknown because the one layer mixes lines, multipolygons and points.
            OGRLayer* unica = criar("aerolavra", wkbUnknown);
            percurso_ = faixas_ = pontos_ = unica;
            return unica != nullptr && campo(unica, "elemento", OFTString) && camposTrabalho(unica) &&
                   campo(unica, "fixos", OFTInteger) && camposArea(unica) && camposPonto(unica);
        }
        percurso_ = criar("percurso", wkbLineString);
        return percurso_ != nullptr && camposTrabalho(percurso_) && campo(percurso_, "fixos", OFTInteger);
    }
    bool criarFaixas() {
        if (p_.formato == FormatoGis::geojson) {
            // The single layer already has the swath fields.
            return true;
        }
        faixas_ = criar("faixas", wkbMultiPolygon);
        return faixas_ != nullptr && camposTrabalho(faixas_) && camposArea(faixas_);
    }
    bool criarPontos() {
        if (p_.formato == FormatoGis::geojson) {
            return true;
        }
        pontos_ = criar("pontos", wkbPoint);
        return pontos_ != nullptr && camposPonto(pontos_);
    }

    bool escreverPercurso(const std::vector<PontoGeografico>& pontos) {
        auto feicao = nova(percurso_, "percurso");
        dadosTrabalho(*feicao);
        feicao->SetField("fixos", static_cast<int>(pontos.size()));
        // A line needs two points. With fewer, the feature is written without geometry but still
        // carries its fix count.
        if (pontos.size() >= 2) {
            auto linha = std::make_unique<OGRLineString>();
            for (const PontoGeografico& g : pontos) {
                linha->addPoint(g.longitude, g.latitude);
            }
            // SetGeometryDirectly takes ownership of the geometry, hence release.
            feicao->SetGeometryDirectly(linha.release());
        }
        // Any result other than OGRERR_NONE stops the export.
        return percurso_->CreateFeature(feicao.get()) == OGRERR_NONE;
    }

    bool escreverFaixas(std::unique_ptr<OGRGeometry> uniao, const ResultadoArea& area) {
        auto feicao = nova(faixas_, "faixas");
        dadosTrabalho(*feicao);
        feicao->SetField("area_ha", area.hectaresPulverizados);
        feicao->SetField("soma_ha", area.hectaresFaixas);
        feicao->SetField("sobrep_ha", area.hectaresSobreposicao);
        // Field names keep to ten characters: "sobrep_pct" is exactly ten.
        feicao->SetField("sobrep_pct", area.percentualSobreposicao);
        feicao->SetField("painel_ha", area.hectaresPainel);
        if (uniao) {
            feicao->SetGeometryDirectly(uniao.release());
        }
        return faixas_->CreateFeature(feicao.get()) == OGRERR_NONE;
    }

    bool escreverPonto(std::size_t indice, const PontoGeografico& g, bool pulverizando) {
        auto feicao = nova(pontos_, "ponto");
        // The index counts only fixes that had a position, not every reading.
        feicao->SetField("indice", static_cast<int>(indice));
        // 1 while the spray is open.
        feicao->SetField("pulveriza", pulverizando ? 1 : 0);
        feicao->SetGeometryDirectly(new OGRPoint(g.longitude, g.latitude));
        return pontos_->CreateFeature(feicao.get()) == OGRERR_NONE;
    }

private:
    OGRLayer* criar(const char* nome, OGRwkbGeometryType tipo) {
        char** opcoes = nullptr;
        if (p_.formato == FormatoGis::shp) {
            // Marks the shapefile's text as UTF-8, matching the toUtf8 text set in dadosTrabalho.
            opcoes = CSLSetNameValue(opcoes, "ENCODING", "UTF-8");
        }
        OGRLayer* camada = destino_.CreateLayer(nome, &wgs84_, tipo, opcoes);
        CSLDestroy(opcoes);
        return camada;
    }

    static bool campo(OGRLayer* camada, const char* nome, OGRFieldType tipo) {
        OGRFieldDefn definicao(nome, tipo);
        return camada->CreateField(&definicao) == OGRERR_NONE;
    }

    bool camposTrabalho(OGRLayer* camada) {
        bool ok = campo(camada, "largura", OFTReal) && campo(camada, "overspray", OFTReal);
        // The job's fields exist only when job records were given. dadosTrabalho tests the same
        // pointer, so it sets only fields that were made.
        if (p_.dados != nullptr) {
            // 64-bit because the job key is std::int64_t.
            ok = ok && campo(camada, "trabalho", OFTInteger64) && campo(camada, "data", OFTString);
            for (const CampoTexto& c : camposTexto) {
                ok = ok && campo(camada, c.nome, OFTString);
            }
        }
        return ok;
    }

    static bool camposArea(OGRLayer* camada) {
        return campo(camada, "area_ha", OFTReal) && campo(camada, "soma_ha", OFTReal) &&
               campo(camada, "sobrep_ha", OFTReal) && campo(camada, "sobrep_pct", OFTReal) &&
               campo(camada, "painel_ha", OFTReal);
    }

    static bool camposPonto(OGRLayer* camada) {
        return campo(camada, "indice", OFTInteger) && campo(camada, "pulveriza", OFTInteger);
    }

    std::unique_ptr<OGRFeature> nova(OGRLayer* camada, const char* elemento) {
        auto feicao = std::make_unique<OGRFeature>(camada->GetLayerDefn());
        if (p_.formato == FormatoGis::geojson) {
            // Each GeoJSON feature names its kind: "percurso", "faixas" or "ponto".
            feicao->SetField("elemento", elemento);
        }
        return feicao;
    }

    void dadosTrabalho(OGRFeature& feicao) {
        feicao.SetField("largura", p_.largura);
        feicao.SetField("overspray", p_.overspray);
        if (p_.dados == nullptr) {
            return;
        }
        feicao.SetField("trabalho", static_cast<GIntBig>(p_.dados->idTrabalho));
        // An invalid date leaves "data" unset.
        if (p_.dados->primeiro.isValid()) {
            feicao.SetField("data", p_.dados->primeiro.toString(QStringLiteral("dd/MM/yyyy")).toUtf8().constData());
        }
        for (const CampoTexto& c : camposTexto) {
            feicao.SetField(c.nome, (p_.dados->*c.valor).toUtf8().constData());
        }
    }

    GDALDataset& destino_;
    const ParametrosGis& p_;
    OGRSpatialReference& wgs84_;
    OGRLayer* percurso_ = nullptr;
    OGRLayer* faixas_ = nullptr;
    OGRLayer* pontos_ = nullptr;
};

// The union of the swaths, in the local plane, then each vertex carried to longitude and latitude.
std::unique_ptr<OGRGeometry> uniaoGeografica(const TFaixasTrabalho& faixas) {
    if (faixas.faixas.empty()) {
        return nullptr;
    }
    OGRMultiPolygon retangulos;
    for (const FaixaLocal& f : faixas.faixas) {
        auto anel = std::make_unique<OGRLinearRing>();
        for (std::size_t i = 0; i <= 4; ++i) {
            const PontoLocal& p = f.cantos[i % 4];
            anel->addPoint(p.leste, p.norte);
        }
        OGRPolygon poligono;
        poligono.addRingDirectly(anel.release());
        // addGeometry adds a copy of the polygon, so the polygon can stay on the stack.
        retangulos.addGeometry(&poligono);
    }
    std::unique_ptr<OGRGeometry> uniao(retangulos.UnionCascaded());
    if (!uniao) {
        return nullptr;
    }
    // The union may come back as a single polygon. Forcing it to a multipolygon fits the swath
    // layer's type and gives one shape to walk. The factory takes ownership of what it is given.
    std::unique_ptr<OGRGeometry> multi(OGRGeometryFactory::forceToMultiPolygon(uniao.release()));
    auto* mp = multi ? multi->toMultiPolygon() : nullptr;
    if (mp == nullptr) {
        return nullptr;
    }
    // Vertices are replaced in place. Interior rings, where the swaths leave gaps, are carried as
    // well.
    const auto geografico = [&](OGRLinearRing* anel) {
        for (int i = 0; i < anel->getNumPoints(); ++i) {
            const PontoGeografico g = faixas.projecao.inverter({anel->getX(i), anel->getY(i)});
            anel->setPoint(i, g.longitude, g.latitude);
        }
    };
    for (OGRPolygon* poligono : *mp) {
        geografico(poligono->getExteriorRing());
        for (int i = 0; i < poligono->getNumInteriorRings(); ++i) {
            geografico(poligono->getInteriorRing(i));
        }
    }
    return multi;
}

// What a former export left at the destination: the file, or this export's shapefiles.
void removerAnterior(const std::string& saida, FormatoGis formato) {
    // Errors are ignored, since there is often no earlier file.
    std::error_code erro;
    if (formato != FormatoGis::shp) {
        fs::remove(saida, erro);
        return;
    }
    // Only the files of this export's three layers are removed; anything else in the folder stays.
    for (const char* camada : {"percurso", "faixas", "pontos"}) {
        for (const char* extensao : {".shp", ".shx", ".dbf", ".prj", ".cpg"}) {
            fs::remove(fs::path(saida) / (std::string(camada) + extensao), erro);
        }
    }
}

} // namespace

// Lower-case names only: "KML" gives nothing.
std::optional<FormatoGis> formatoGis(std::string_view nome) {
    if (nome == "kml") {
        return FormatoGis::kml;
    }
    if (nome == "geojson") {
        return FormatoGis::geojson;
    }
    if (nome == "shp") {
        return FormatoGis::shp;
    }
    return std::nullopt;
}

std::string extensaoGis(FormatoGis formato) {
    switch (formato) {
    case FormatoGis::kml:
        return ".kml";
    case FormatoGis::geojson:
        return ".geojson";
    case FormatoGis::shp:
        // A shapefile export names a folder, so it takes no extension.
        return "";
    }
    return "";
}

ResultadoGis exportarGis(const TLeitura& leituras, const ParametrosGis& parametros, const std::string& saida) {
    static std::once_flag registro;
    // Registers the drivers once per process, even with exports running at the same time.
    std::call_once(registro, [] { GDALAllRegister(); });
    const SilencioGdal silencio;
    ResultadoGis resultado;

    const TFaixasTrabalho faixas = faixasTrabalho(leituras, {parametros.largura, parametros.overspray, 1});
    // The area is set before any return, so a failed export still carries it.
    resultado.area = resumirArea(faixas, parametros.largura);

    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(nomeDriver(parametros.formato));
    if (driver == nullptr) {
        resultado.erro = std::string("o GDAL não tem o formato ") + nomeDriver(parametros.formato);
        return resultado;
    }
    // KML and GeoJSON: written beside the destination, moved over it once whole.
    const bool pasta = parametros.formato == FormatoGis::shp;
    // For example, "job.kml" is written first as "job.kml.parcial.kml".
    const std::string escrito = pasta ? saida : saida + ".parcial" + extensaoGis(parametros.formato);
    std::error_code erroFs;
    if (pasta) {
        fs::create_directories(saida, erroFs);
        // Tests the folder itself rather than the creation's result, so a folder that already
        // exists passes.
        if (!fs::is_directory(saida, erroFs)) {
            resultado.erro = "não foi possível criar a pasta " + saida;
            return resultado;
        }
    }
    // For KML and GeoJSON this clears a leftover partial file. The destination stays until the
    // rename.
    removerAnterior(escrito, parametros.formato);

    OGRSpatialReference wgs84;
    wgs84.SetWellKnownGeogCS("WGS84");
    // So the x of each point, set to the longitude below, is read as longitude.
    wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER); // longitude first

    bool ok = false;
    {
        // A vector dataset: no size, no bands, no pixel type.
        Dataset destino(driver->Create(escrito.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
        if (!destino) {
            resultado.erro = erroGdal("não foi possível criar " + saida);
            return resultado;
        }
        TEscritorGis escritor(*destino, parametros, wgs84);

        std::vector<PontoGeografico> percurso;
        std::vector<std::pair<PontoGeografico, bool>> pontos;
        for (const auto& mensagem : leituras) {
            // Only position fixes count. A fix without a position is left out of both the track
            // and the points.
            const auto* fixo = dynamic_cast<const TGGA*>(mensagem.get());
            if (fixo == nullptr) {
                continue;
            }
            if (const auto g = posicaoGeografica(*fixo)) {
                percurso.push_back(*g);
                pontos.emplace_back(*g, !fixo->sprayFechado());
            }
        }
        // Each layer is made just before its features, and the chain stops at the first failure.
        ok = escritor.criarPercurso() && escritor.escreverPercurso(percurso) && escritor.criarFaixas() &&
             escritor.escreverFaixas(uniaoGeografica(faixas), resultado.area) && escritor.criarPontos();
        for (std::size_t i = 0; ok && i < pontos.size(); ++i) {
            ok = escritor.escreverPonto(i, pontos[i].first, pontos[i].second);
        }
        // Counts the fixes gathered, even when the writing stopped partway.
        resultado.pontos = pontos.size();
        if (ok) {
            destino->FlushCache();
        }
        if (!ok) {
            resultado.erro = erroGdal("falha ao escrever " + saida);
        }
    } // closing the dataset writes what the driver still holds
    // Failures raised while closing show only in GDAL's last error type, so it is checked once the
    // dataset's scope has ended.
    if (ok && CPLGetLastErrorType() >= CE_Failure) {
        ok = false;
        resultado.erro = erroGdal("falha ao escrever " + saida);
    }
    if (!ok) {
        if (!pasta) {
            // The partial file is removed; a shapefile folder keeps what was written.
            fs::remove(escrito, erroFs);
        }
        return resultado;
    }
    if (!pasta) {
        // The rename replaces an existing destination file.
        fs::rename(escrito, saida, erroFs);
        if (erroFs) {
            // On failure the partial file goes, and any earlier destination stays as it was.
            fs::remove(escrito, erroFs);
            resultado.erro = "não foi possível gravar " + saida;
        }
    }
    return resultado;
}

} // namespace aerolavra

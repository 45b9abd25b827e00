#pragma once
// As-applied data for the office's GIS: a job's track written with GDAL/OGR in WGS 84 longitude
// and latitude, as three layers:
//   "percurso" the flown path, one line through every fix in file order;
//   "faixas"   the sprayed ground, one multipolygon: the union of the swaths the panel draws,
//              with the true area, the overlap and the panel's figure;
//   "pontos"   every stored fix, with its place in the track and its spray flag.
// KML holds the three as folders of one file and a shapefile output is a folder of three
// shapefiles; GeoJSON holds one layer a file, so its features carry their layer's name in the
// field "elemento". With the job's records, the line and the multipolygon carry them too.

#include <optional>
#include <string>
#include <string_view>

#include "area/area_real.h"
#include "gps/sentencas.h"
#include "report/dados_trabalho.h"

namespace aerolavra {

enum class FormatoGis { kml, geojson, shp };

// "kml", "geojson" or "shp".
std::optional<FormatoGis> formatoGis(std::string_view nome);
// ".kml", ".geojson", or "" (a folder).
std::string extensaoGis(FormatoGis formato);

struct ParametrosGis {
    double largura = 0;   // W, metres
    double overspray = 0; // percent
    FormatoGis formato = FormatoGis::kml;
    const TDadosTrabalho* dados = nullptr; // the job's records, when known
};

struct ResultadoGis {
    std::string erro; // empty on success
    ResultadoArea area;
    std::size_t pontos = 0;
    bool sucesso() const { return erro.empty(); }
};

// Writes the three layers to `saida` (a file for KML and GeoJSON, a folder for shapefiles),
// replacing what a former export left there. KML and GeoJSON are written beside the destination
// and moved over it only when complete.
ResultadoGis exportarGis(const TLeitura& leituras, const ParametrosGis& parametros, const std::string& saida);

} // namespace aerolavra

#include "voo_demo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <stdexcept>

#include "util/data_hora.h"
#include "util/pastas.h"

namespace aerolavra::demo {

namespace {

using std::numbers::pi;

// The place the ground metres are counted from: the middle of the field.
constexpr double latitudeReferencia = -(21 * 60 + 50);  // minutes, south
constexpr double longitudeReferencia = -(47 * 60 + 30); // minutes, west
constexpr double metrosPorMinuto = 1852.0;
constexpr double elevacaoTerreno = 560.0;
constexpr double intervaloAmostra = 0.2; // seconds: five samples a second
constexpr int amostrasPorSegundo = 5;

constexpr double comprimentoCampo = 1500.0;
constexpr double larguraCampo = 800.0;
constexpr double rumoPassadas = 78.0; // the passes run east-north-east and back
constexpr int passadasVoo1 = 22;      // the first flight's share of the passes

constexpr double velocidadePassada = 180.0;
constexpr double velocidadeCurva = 160.0;
constexpr double raioCurva = 230.0;    // the procedure turn at each end of the field
constexpr double raioTraslado = 400.0; // ferry turns
constexpr double alturaPassada = 4.0;  // metres above the crop

constexpr int anoVoo = 2025;
constexpr int mesVoo = 3;
constexpr int diaVoo = 14;
constexpr double inicioVoo1 = 10 * 3600 + 5 * 60; // 07:05 local time, UTC-3
constexpr double pausaEntreVoos = 25 * 60.0;      // landing, reloading, taking off again

// A pose on the ground plane: metres east and north, and the heading as a mathematical angle
// (radians counterclockwise from east).
struct Pose {
    double x = 0;
    double y = 0;
    double direcao = 0;
};

double normalizarAngulo(double a) {
    a = std::fmod(a, 2 * pi);
    return a < 0 ? a + 2 * pi : a;
}

double paraDirecao(double rumoGraus) {
    return (90.0 - rumoGraus) * pi / 180.0;
}

// A flight as a chain of pieces: parked, straight, or a turn of a given radius, each with the
// speed and the height above ground it starts and ends with, and the valve state along it.
class Percurso {
public:
    explicit Percurso(Pose inicio) : atual_(inicio) {}

    const Pose& atual() const { return atual_; }

    void parar(double segundos) {
        trechos_.push_back({Tipo::parado, segundos, 0, 0, 0, 0, altura_, altura_, false, atual_});
    }

    void reta(double metros, double velocidadeFinal, double alturaFinal, bool spray = false) {
        acrescentar({Tipo::reta, metros, 0, 0, velocidade_, velocidadeFinal, altura_, alturaFinal, spray, atual_});
    }

    // `sentido` +1 turns left (counterclockwise), -1 right.
    void curva(double angulo, double raio, int sentido, double velocidadeFinal, double alturaFinal) {
        acrescentar({Tipo::curva, angulo * raio, raio, sentido, velocidade_, velocidadeFinal, altura_, alturaFinal,
                     false, atual_});
    }

    // The shortest way of a turn, a straight and a turn to `destino` with its heading.
    void irPara(const Pose& destino, double raio, double velocidadeFinal, double alturaFinal) {
        struct Caminho {
            int sentido1 = 0;
            int sentido2 = 0;
            double arco1 = 0;
            double reta = 0;
            double arco2 = 0;
            double total = INFINITY;
        };
        Caminho melhor;
        for (int s1 : {1, -1}) {
            for (int s2 : {1, -1}) {
                const double c1x = atual_.x - s1 * raio * std::sin(atual_.direcao);
                const double c1y = atual_.y + s1 * raio * std::cos(atual_.direcao);
                const double c2x = destino.x - s2 * raio * std::sin(destino.direcao);
                const double c2y = destino.y + s2 * raio * std::cos(destino.direcao);
                const double d = std::hypot(c2x - c1x, c2y - c1y);
                const double beta = std::atan2(c2y - c1y, c2x - c1x);
                double direcaoReta = beta;
                double reta = d;
                if (s1 != s2) {
                    if (d < 2 * raio) {
                        continue;
                    }
                    reta = std::sqrt(d * d - 4 * raio * raio);
                    direcaoReta = beta + s1 * std::atan2(2 * raio, reta);
                }
                Caminho c{s1,
                          s2,
                          normalizarAngulo(s1 * (direcaoReta - atual_.direcao)),
                          reta,
                          normalizarAngulo(s2 * (destino.direcao - direcaoReta)),
                          0};
                c.total = raio * (c.arco1 + c.arco2) + c.reta;
                if (c.total < melhor.total) {
                    melhor = c;
                }
            }
        }
        if (!std::isfinite(melhor.total)) {
            throw std::logic_error("no way to the pose");
        }
        const double v0 = velocidade_;
        const double a0 = altura_;
        const auto fracao = [&](double percorrido) { return percorrido / melhor.total; };
        const double p1 = raio * melhor.arco1;
        const double p2 = p1 + melhor.reta;
        curva(melhor.arco1, raio, melhor.sentido1, v0 + (velocidadeFinal - v0) * fracao(p1),
              a0 + (alturaFinal - a0) * fracao(p1));
        reta(melhor.reta, v0 + (velocidadeFinal - v0) * fracao(p2), a0 + (alturaFinal - a0) * fracao(p2));
        curva(melhor.arco2, raio, melhor.sentido2, velocidadeFinal, alturaFinal);
    }

    // Samples every 0.2 s from `inicio` (UTC seconds of the day).
    std::vector<TEpocaVoo> amostrar(double inicio) const {
        std::vector<TEpocaVoo> epocas;
        long long n = 0;
        double dentro = 0; // distance already flown into the current piece
        const auto emitir = [&](const Trecho& t, double s) {
            const Pose p = poseEm(t, s);
            TEpocaVoo e;
            e.segundos = inicio + static_cast<double>(n) * intervaloAmostra;
            e.latitude = latitudeReferencia + p.y / metrosPorMinuto;
            e.longitude = longitudeReferencia + p.x / (metrosPorMinuto * std::cos(latitudeReferencia / 60 * pi / 180));
            e.altitude = elevacaoTerreno + alturaEm(t, s);
            e.velocidadeKmh = t.tipo == Tipo::parado ? 0.0 : velocidadeEm(t, s);
            e.rumo = std::fmod(450.0 - p.direcao * 180.0 / pi, 360.0);
            // The sky changes slowly: between 8 and 12 satellites.
            e.satelites = 10 + static_cast<int>(std::lround(2 * std::sin(static_cast<double>(n) / 1500.0)));
            e.pulverizando = t.spray;
            epocas.push_back(e);
            ++n;
        };
        for (const Trecho& t : trechos_) {
            if (t.tipo == Tipo::parado) {
                for (long long i = std::llround(t.comprimento / intervaloAmostra); i > 0; --i) {
                    emitir(t, 0);
                }
                continue;
            }
            while (dentro < t.comprimento) {
                emitir(t, dentro);
                dentro += std::max(velocidadeEm(t, dentro) / 3.6 * intervaloAmostra, 0.05);
            }
            dentro -= t.comprimento;
        }
        return epocas;
    }

private:
    enum class Tipo { parado, reta, curva };
    struct Trecho {
        Tipo tipo;
        double comprimento; // metres, or seconds when parked
        double raio;
        int sentido;
        double velocidade0, velocidade1; // km/h
        double altura0, altura1;         // metres above ground
        bool spray;
        Pose inicio;
    };

    static Pose poseEm(const Trecho& t, double s) {
        const Pose& p = t.inicio;
        switch (t.tipo) {
        case Tipo::parado:
            return p;
        case Tipo::reta:
            return {p.x + s * std::cos(p.direcao), p.y + s * std::sin(p.direcao), p.direcao};
        case Tipo::curva: {
            const double cx = p.x - t.sentido * t.raio * std::sin(p.direcao);
            const double cy = p.y + t.sentido * t.raio * std::cos(p.direcao);
            const double direcao = p.direcao + t.sentido * s / t.raio;
            return {cx + t.sentido * t.raio * std::sin(direcao), cy - t.sentido * t.raio * std::cos(direcao),
                    normalizarAngulo(direcao)};
        }
        }
        return p;
    }

    // Even acceleration along the piece.
    static double velocidadeEm(const Trecho& t, double s) {
        if (t.comprimento <= 0) {
            return t.velocidade1;
        }
        const double v2 = t.velocidade0 * t.velocidade0 +
                          (t.velocidade1 * t.velocidade1 - t.velocidade0 * t.velocidade0) * s / t.comprimento;
        return std::sqrt(std::max(v2, 0.0));
    }

    static double alturaEm(const Trecho& t, double s) {
        return t.comprimento <= 0 || t.tipo == Tipo::parado
                   ? t.altura0
                   : t.altura0 + (t.altura1 - t.altura0) * std::min(s / t.comprimento, 1.0);
    }

    void acrescentar(const Trecho& t) {
        trechos_.push_back(t);
        atual_ = poseEm(t, t.comprimento);
        velocidade_ = t.velocidade1;
        altura_ = t.altura1;
    }

    std::vector<Trecho> trechos_;
    Pose atual_;
    double velocidade_ = 0;
    double altura_ = 0;
};

// The field: u along the passes, v across them to the left of the first pass.
struct Campo {
    double ux = std::cos(paraDirecao(rumoPassadas));
    double uy = std::sin(paraDirecao(rumoPassadas));
    double vx = -uy;
    double vy = ux;
    double ox = -(comprimentoCampo / 2 * ux + larguraCampo / 2 * vx);
    double oy = -(comprimentoCampo / 2 * uy + larguraCampo / 2 * vy);

    Pose ponto(double u, double v, bool paraFrente) const {
        return {ox + u * ux + v * vx, oy + u * uy + v * vy, paraDirecao(rumoPassadas + (paraFrente ? 0 : 180))};
    }
};

// How far each pass lies from the field's first edge: half a swath in, then a swath apart, but
// pass 7 was flown 6 m too far (an unsprayed strip) and pass 30 6 m too close (an overlap).
std::vector<double> afastamentosPassadas() {
    std::vector<double> v;
    for (double a = larguraFaixaVoo / 2; a <= larguraCampo - larguraFaixaVoo / 2 + 1e-9;) {
        v.push_back(a);
        const std::size_t proxima = v.size();
        a += larguraFaixaVoo + (proxima == 7 ? 6.0 : 0.0) - (proxima == 30 ? 6.0 : 0.0);
    }
    return v;
}

// The stretches of a pass with the valve open, in metres along the field (u).
std::vector<std::pair<double, double>> trechosPulverizados(std::size_t passada) {
    if (passada == 15) {
        return {{0, 620}, {740, comprimentoCampo}}; // shut over the pond
    }
    if (passada == 33) {
        return {{0, comprimentoCampo - 55}}; // flown back, the valve opened late at the edge
    }
    return {{0, comprimentoCampo}};
}

// The pass at its speed and height: the valve opens and shuts at the ends of each stretch.
void voarPassada(Percurso& p, std::size_t passada, bool paraFrente) {
    auto trechos = trechosPulverizados(passada);
    double u = paraFrente ? 0 : comprimentoCampo;
    const auto ate = [&](double alvo, bool spray) {
        const double d = std::abs(alvo - u);
        if (d > 0) {
            p.reta(d, velocidadePassada, alturaPassada, spray);
        }
        u = alvo;
    };
    if (paraFrente) {
        for (const auto& [a, b] : trechos) {
            ate(a, false);
            ate(b, true);
        }
        ate(comprimentoCampo, false);
    } else {
        std::reverse(trechos.begin(), trechos.end());
        for (const auto& [a, b] : trechos) {
            ate(b, false);
            ate(a, true);
        }
        ate(0, false);
    }
}

struct Pista {
    Pose cabeceira;
};

Pista pista() {
    return {{-2600, -2700, paraDirecao(35)}};
}

Percurso percursoVoo(int numero) {
    const Campo campo;
    const std::vector<double> afastamentos = afastamentosPassadas();
    const std::size_t primeira = numero == 1 ? 0 : passadasVoo1;
    const std::size_t ultima = numero == 1 ? passadasVoo1 - 1 : afastamentos.size() - 1;
    const Pose cabeceira = pista().cabeceira;

    Percurso p(cabeceira);
    p.parar(25);           // run-up on the strip
    p.reta(450, 125, 0);   // take-off roll
    p.reta(600, 185, 120); // climb-out
    const bool primeiraParaFrente = primeira % 2 == 0;
    const Pose inicioPassada =
        campo.ponto(primeiraParaFrente ? 0 : comprimentoCampo, afastamentos[primeira], primeiraParaFrente);
    const double entrada = 700;
    const Pose alinhamento{inicioPassada.x - entrada * std::cos(inicioPassada.direcao),
                           inicioPassada.y - entrada * std::sin(inicioPassada.direcao), inicioPassada.direcao};
    p.irPara(alinhamento, raioTraslado, 200, 30);
    p.reta(entrada, velocidadePassada, alturaPassada);

    for (std::size_t k = primeira; k <= ultima; ++k) {
        const bool paraFrente = k % 2 == 0;
        voarPassada(p, k, paraFrente);
        if (k == ultima) {
            break;
        }
        // The procedure turn: away from the next pass, then round onto it, a swath over.
        const double ultrapassagem = 60;
        const double lado = afastamentos[k + 1] - afastamentos[k];
        const int paraProxima = paraFrente ? 1 : -1; // the next pass lies to the left going forward
        const double alfa = std::acos(lado / (2 * raioCurva));
        p.reta(ultrapassagem, velocidadeCurva + 5, 15);
        p.curva(alfa, raioCurva, -paraProxima, velocidadeCurva, 60);
        p.curva(pi + alfa, raioCurva, paraProxima, velocidadeCurva, 25);
        p.reta(ultrapassagem + 2 * raioCurva * std::sin(alfa), velocidadePassada, alturaPassada);
    }

    // Home: pull up, fly to the final approach and land.
    p.reta(80, 190, 40);
    const double finalAproximacao = 1800;
    const Pose aproximacao{cabeceira.x - finalAproximacao * std::cos(cabeceira.direcao),
                           cabeceira.y - finalAproximacao * std::sin(cabeceira.direcao), cabeceira.direcao};
    p.irPara(aproximacao, raioTraslado, 170, 150);
    p.reta(finalAproximacao, 130, 0);
    p.reta(450, 30, 0); // landing roll
    p.reta(60, 5, 0);   // taxi
    p.parar(20);
    return p;
}

double inicioVoo(int numero) {
    if (numero == 1) {
        return inicioVoo1;
    }
    const auto anterior = percursoVoo(1).amostrar(inicioVoo1);
    const double fim = anterior.back().segundos + pausaEntreVoos;
    return std::ceil(fim / 60) * 60;
}

void validarNumero(int numero) {
    if (numero < 1 || numero > quantidadeVoos) {
        throw std::invalid_argument("demonstration flight " + std::to_string(numero));
    }
}

std::string comSoma(const std::string& corpo) {
    unsigned char soma = 0;
    for (char c : corpo.substr(1)) {
        soma ^= static_cast<unsigned char>(c);
    }
    char texto[8];
    std::snprintf(texto, sizeof texto, "*%02X", soma);
    return corpo + texto;
}

std::string hora(double segundos) {
    const long long centesimos = std::llround(segundos * 100);
    char texto[16];
    std::snprintf(texto, sizeof texto, "%02lld%02lld%02lld.%02lld", centesimos / 360000 % 24, centesimos / 6000 % 60,
                  centesimos / 100 % 60, centesimos % 100);
    return texto;
}

// "ddmm.mmmm" or "dddmm.mmmm" of a magnitude in minutes.
std::string minutos(double valor, int digitosGraus) {
    const long long unidades = std::llround(std::abs(valor) * 10000);
    char texto[32];
    std::snprintf(texto, sizeof texto, "%0*lld%02lld.%04lld", digitosGraus, unidades / 600000,
                  unidades % 600000 / 10000, unidades % 10000);
    return texto;
}

std::string numero(double valor, int casas) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "%.*f", casas, valor);
    return texto;
}

std::string dataLocal(double segundosUtc) {
    const int local = static_cast<int>(segundosUtc) - 3 * 3600;
    return textoDataHora({anoVoo, mesVoo, diaVoo, local / 3600, local / 60 % 60, local % 60});
}

} // namespace

std::string nomeArquivoVoo(int numero) {
    return "ArquivoVoo" + std::to_string(numero) + ".demo";
}

CabecalhoTrabalho cabecalhoVoo() {
    return {"Fazenda Boa Esperan\xE7"
            "a",
            "Talh\xE3o 7",
            "Jo\xE3o Batista",
            "10452",
            "Agr\xED"
            "cola 300",
            "PP-AER",
            "Fungicida",
            "40",
            "1",
            numero(larguraFaixaVoo, 0)};
}

DadosFase faseVoo(int numero) {
    validarNumero(numero);
    DadosFase fase;
    fase.data = dataLocal(inicioVoo(numero));
    fase.atraso = 0;
    fase.computador = "demonstracao";
    fase.versao = "2025.03.14";
    fase.idFaseTrabalho = numero;
    fase.larguraFaixa = cabecalhoVoo().larguraFaixa;
    return fase;
}

std::vector<TEpocaVoo> epocasVoo(int numero) {
    validarNumero(numero);
    return percursoVoo(numero).amostrar(inicioVoo(numero));
}

std::string sentencaGGA(const TEpocaVoo& e) {
    char satelites[8];
    std::snprintf(satelites, sizeof satelites, "%02d", e.satelites);
    return comSoma("$GPGGA," + hora(e.segundos) + "," + minutos(e.latitude, 2) + (e.latitude < 0 ? ",S," : ",N,") +
                   minutos(e.longitude, 3) + (e.longitude < 0 ? ",W," : ",E,") + "2," + satelites + ",0.9," +
                   numero(e.altitude, 1) + ",M,-4.0,M,1.2,0000");
}

std::string sentencaVTG(const TEpocaVoo& e) {
    return comSoma("$GPVTG," + numero(e.rumo, 1) + ",T,,M," + numero(e.velocidadeKmh / 1.852, 1) + ",N," +
                   numero(e.velocidadeKmh, 1) + ",K,D");
}

std::string sentencaZDA(const TEpocaVoo& e) {
    char data[32];
    std::snprintf(data, sizeof data, ",%02d,%02d,%04d,00,00", diaVoo, mesVoo, anoVoo);
    return comSoma("$GPZDA," + hora(e.segundos) + data);
}

std::vector<std::string> registrosVoo(int numero) {
    const std::vector<TEpocaVoo> epocas = epocasVoo(numero);
    std::vector<std::string> registros;
    registros.reserve(epocas.size() * 2 + epocas.size() / amostrasPorSegundo + 1);
    // The first `quantidade` fields of a sentence (its mode and checksum left out), to which a
    // stored record adds its empty fields and the flag.
    const auto campos = [](const std::string& sentenca, std::size_t quantidade) {
        std::size_t fim = 0;
        for (std::size_t virgulas = 0; fim < sentenca.size() && sentenca[fim] != '*'; ++fim) {
            if (sentenca[fim] == ',' && ++virgulas == quantidade) {
                break;
            }
        }
        return sentenca.substr(0, fim);
    };
    for (std::size_t i = 0; i < epocas.size(); ++i) {
        const TEpocaVoo& e = epocas[i];
        const char flag = e.pulverizando ? '1' : '0';
        if (i % amostrasPorSegundo == 0) {
            registros.push_back(campos(sentencaZDA(e), 7) + ",,,,,," + flag);
        }
        registros.push_back(textoRegistro(TGGA(sentencaGGA(e), !e.pulverizando, "0"), !e.pulverizando));
        registros.push_back(campos(sentencaVTG(e), 9) + ",,,,,," + flag);
    }
    return registros;
}

TLeitura leiturasVoo(int numero, std::string_view idTrabalho) {
    TLeitura leituras;
    for (const TEpocaVoo& e : epocasVoo(numero)) {
        const std::string registro = textoRegistro(TGGA(sentencaGGA(e), !e.pulverizando, idTrabalho), !e.pulverizando);
        adicionarLeitura(leituras, std::make_unique<TGGA>(registro, !e.pulverizando, idTrabalho));
    }
    return leituras;
}

bool gravarArquivoVoo(int numero, const std::string& caminho) {
    const std::vector<std::string> registros = registrosVoo(numero);
    const std::string temporario = caminho + ".tmp";
    bool gravado = false;
    {
        TArquivoTrabalho arquivo;
        gravado = arquivo.criar(temporario, cabecalhoVoo(), faseVoo(numero));
        for (std::size_t i = 0; gravado && i < registros.size(); ++i) {
            gravado = arquivo.gravarRegistro(registros[i], true);
        }
        gravado = gravado && arquivo.sincronizar();
        arquivo.fechar();
    }
    if (gravado && substituirArquivo(temporario, caminho)) {
        return true;
    }
    std::error_code erro;
    std::filesystem::remove(temporario, erro);
    return false;
}

} // namespace aerolavra::demo

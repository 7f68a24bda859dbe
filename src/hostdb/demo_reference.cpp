/*
 * Holds the demo plant's fixed rows as constant arrays with static storage and hands them out as
 * spans, so callers read the rows in place and nothing is built or copied at run time. Rows refer
 * to one another by plain numbers and text codes that the compiler does not check, such as a
 * line's company number. Two methods interpret a destination row, one testing a pH against its
 * ranges and one telling whether it takes slaughtered carcasses, and a lookup finds a row by its
 * short code.
 */
#include "hostdb/demo_reference.h"

#include <cstring>
#include <stdexcept>

namespace ph::hostdb::demo {

namespace {

// The third company covers the bare case: hidden from the demo account and without a parameter
// row, so its last three values are only fillers.
constexpr Company kCompanies[] = {
    {1, "Frigorífico Boi Dourado", "2583", "Barretos", "SP", true, true,
     "Leitura no músculo Longissimus dorsi, entre a 12ª e a 13ª costela, após no mínimo 24 horas de "
     "resfriamento. Meias carcaças fora da faixa da habilitação são desclassificadas para o mercado "
     "compatível.",
     1, 1},
    {2, "Frigorífico Boi Dourado - Filial Cuiabá", "4121", "Cuiabá", "MT", true, true,
     "pH aferido na meia carcaça após o resfriamento, conforme o procedimento PAC 05.", 0, 0},
    {3, "Frigorífico Boi Dourado - Filial Araguaína", "3250", "Araguaína", "TO", false, false, nullptr, 0, 0},
};

constexpr ProductionLine kLines[] = {
    {1, 1, "Abate de Bovinos", 1, "M", "2583", "Barretos - SP", true},
    {2, 1, "Desossa", 1, "D", nullptr, nullptr, false},
    {3, 1, "Abate de Bovinos - Linha 2 (desativada)", 0, "M", nullptr, nullptr, false},
    {4, 2, "Abate de Bovinos", 1, "M", nullptr, nullptr, true},
    {5, 3, "Abate de Bovinos", 1, "M", "3250", "Araguaína - TO", false},
};

// The four numbers are minimum and limit, first normal, then for maturation; an empty one leaves
// that side open. Where a limit exists, the maturation one is 0.10 higher, while minimums stay
// equal. The lot weights add up to 100, and inactive RUS has weight 0.
constexpr Destination kDestinations[] = {
    {1, "HIL", "Cota Hilton", "A", 5.40, 5.80, 5.40, 5.90, "P", 1, 1, 15},
    {2, "UE", "União Europeia", "A", std::nullopt, 5.80, std::nullopt, 5.90, "P", 1, 2, 20},
    {3, "CHN", "China", "B", 5.40, 6.00, 5.40, 6.10, "P", 1, 3, 25},
    {4, "CHL", "Chile", "B", 5.50, std::nullopt, 5.50, std::nullopt, "P", 1, 4, 10},
    {5, "ARB", "Países Árabes (Halal)", "C", std::nullopt, 6.20, std::nullopt, 6.30, "P", 1, 5, 10},
    {6, "RUS", "Rússia", "C", 5.40, 6.30, 5.40, 6.40, "P", 0, 6, 0},
    {7, "MI", "Mercado Interno", "D", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "P", 1, 7, 20},
    {8, "LG", "Lista Geral", nullptr, std::nullopt, std::nullopt, std::nullopt, std::nullopt, "P", 1, 8, 0},
    {9, "GRX", "Graxaria", nullptr, std::nullopt, std::nullopt, std::nullopt, std::nullopt, "G", 1, 98, 0},
    {10, "CNS", "Conserva", nullptr, std::nullopt, std::nullopt, std::nullopt, std::nullopt, "I", 1, 99, 0},
};

// The weights must keep adding up to 10000: 9920 for the four ordinary rows and 80 for the
// condemned ones, which are 0.8% of the head. Only rows with the graxaria flag carry a motive.
constexpr Typification kTypifications[] = {
    {1, "Macho castrado", 0, nullptr, 5200},
    {2, "Macho inteiro", 0, nullptr, 2100},
    {3, "Fêmea", 0, nullptr, 1900},
    {4, "Novilho precoce", 0, nullptr, 720},
    {5, "Condenado - tuberculose", 1, "Condenação total - tuberculose", 40},
    {6, "Condenado - cisticercose", 1, "Condenação total - cisticercose generalizada", 25},
    {7, "Condenado - contaminação", 1, "Contaminação extensa da carcaça", 15},
};

// Codes are text, so the leading zero counts. The first two must match kReasonPhAcima and
// kReasonPhAbaixo.
constexpr Reason kReasons[] = {
    {"01", "pH acima do limite da habilitação"},
    {"02", "pH abaixo do mínimo da habilitação"},
    {"03", "Contusão grau 2"},
    {"04", "Contusão grau 3"},
    {"05", "Hematoma"},
    {"06", "Abscesso"},
    {"07", "Falha de sangria"},
    {"08", "Contaminação por conteúdo gastrointestinal"},
    {"09", "Presença de pelos"},
    {"10", "Falha de toalete"},
    {"11", "Carcaça com escoriação"},
    {"12", "Temperatura acima de 7 °C"},
};

constexpr const char* kInspectors[] = {
    "Marcos Antônio da Silva", "Juliana Ferreira Costa", "Ricardo Almeida Santos",
    "Patrícia Gomes Rocha",    "Edson Luís Moreira",
};

constexpr const char* kFarmers[] = {
    "José Carlos Mendonça",
    "Antônio Ribeiro Filho",
    "Maria Aparecida Borges",
    "Agropecuária Santa Fé Ltda",
    "João Batista de Oliveira",
    "Luiz Fernando Arantes",
    "Sebastião Cardoso Neto",
    "Fazendas Reunidas Boi Gordo S/A",
    "Ana Cláudia Junqueira",
    "Paulo Roberto Vilela",
    "Geraldo Magela Nunes",
    "Carlos Eduardo Prado",
    "Agropecuária Três Irmãos Ltda",
    "Francisco de Assis Teixeira",
    "Rosângela Maria Queiroz",
    "Valdir Antônio Zanatta",
    "Osvaldo Pereira Lima",
    "Helena Beatriz Guimarães",
    "Agropecuária Vale do Araguaia Ltda",
    "Ronaldo Cunha Bueno",
};

constexpr Farm kFarms[] = {
    {"Fazenda Santa Helena", "Colina", "SP"},
    {"Fazenda Boa Vista", "Olímpia", "SP"},
    {"Fazenda Três Barras", "Guaíra", "SP"},
    {"Fazenda São Jorge", "Frutal", "MG"},
    {"Fazenda Água Limpa", "Iturama", "MG"},
    {"Fazenda Santa Rita", "Barretos", "SP"},
    {"Estância Bela Vista", "Jaborandi", "SP"},
    {"Fazenda Pontal", "Rio Verde", "GO"},
    {"Fazenda Primavera", "Jataí", "GO"},
    {"Fazenda Sete Lagoas", "Campina Verde", "MG"},
    {"Fazenda Bom Jardim", "Cáceres", "MT"},
    {"Fazenda Ouro Verde", "Rondonópolis", "MT"},
    {"Fazenda Esperança", "Campo Grande", "MS"},
    {"Fazenda Recanto das Araras", "Três Lagoas", "MS"},
    {"Fazenda Capão Alto", "Barra do Garças", "MT"},
    {"Fazenda Santa Luzia", "Paranaíba", "MS"},
    {"Fazenda Rio Pardo", "Bebedouro", "SP"},
    {"Fazenda Cachoeirinha", "Uberaba", "MG"},
    {"Fazenda Morro Alto", "Mineiros", "GO"},
    {"Fazenda Nossa Senhora Aparecida", "Nova Xavantina", "MT"},
};

}  // namespace

// Both ends of a range are inclusive. For UE, 5.80 passes on the normal range and 5.81 does not,
// but 5.81 passes for maturation, where the limit is 5.90.
bool Destination::accepts(double ph, bool maturado) const {
    const std::optional<double>& low = maturado ? minimoMaturado : minimo;
    const std::optional<double>& high = maturado ? limiteMaturado : limite;
    // Readings and limits have two decimals; compare in hundredths.
    const auto hundredths = [](double v) { return static_cast<long>(v * 100.0 + (v < 0 ? -0.5 : 0.5)); };
    // An absent bound is tested first, so an empty optional is never dereferenced, and MI, with no
    // bounds, accepts any reading. Adding half before the cast rounds instead of truncating: 5.804
    // becomes 580 and still meets a 5.80 limit, 5.806 becomes 581 and exceeds it.
    return (!low || hundredths(ph) >= hundredths(*low)) && (!high || hundredths(ph) <= hundredths(*high));
}

// RUS fails on the active flag, GRX and CNS on their type; LG passes although its lot weight is 0.
bool Destination::isSlaughterDestination() const { return ativo == 1 && std::strcmp(tipo, "P") == 0; }

std::span<const Company> companies() { return kCompanies; }
std::span<const ProductionLine> productionLines() { return kLines; }
std::span<const Destination> destinations() { return kDestinations; }
std::span<const Typification> typifications() { return kTypifications; }
std::span<const Reason> reasons() { return kReasons; }
std::span<const char* const> inspectors() { return kInspectors; }
std::span<const char* const> farmers() { return kFarmers; }
std::span<const Farm> farms() { return kFarms; }

// The match is exact and case-sensitive, and inactive destinations are found too. The reference
// stays valid for the whole run, as it points into the constant table.
const Destination& destination(const char* sigla) {
    for (const Destination& d : kDestinations)
        if (std::strcmp(d.sigla, sigla) == 0) return d;
    // An unknown code raises an exception whose message is just that code, so no caller goes on
    // with a wrong range.
    throw std::logic_error(sigla);
}

}  // namespace ph::hostdb::demo

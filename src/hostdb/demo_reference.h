#pragma once

#include <optional>
#include <span>

// The fixed part of the demo plant: the group's companies, their production
// lines, the slaughter destinations with their accepted pH ranges, the cattle
// typifications, the disqualification reasons, the quality inspectors, the
// cattle farmers and their farms.
namespace ph::hostdb::demo {

struct Company {
    int code;
    const char* name;
    const char* sif;
    const char* city;
    const char* uf;
    bool visibleToDemo;  // the demo account may see it
    // Parameters of the company (none for a company without a parameter row).
    bool hasParameters;
    const char* observacaoChecagemPh;
    int utilizaDesclassificacaoBanda;
    int dataEmissaoRelatorio;
};

struct ProductionLine {
    int id;
    int company;
    const char* descricao;
    int ativa;
    const char* tipoProcesso;
    const char* sif;
    const char* localProducao;
    bool slaughters;  // has chamber openings on the slaughter days
};

struct Destination {
    int id;
    const char* sigla;
    const char* descricao;
    const char* classificacao;  // traceability class, or none
    std::optional<double> minimo, limite, minimoMaturado, limiteMaturado;
    const char* tipo;
    int ativo;
    int prioridade;
    int lotWeight;  // how often lots are bought for it

    // Whether a half carcass of this pH qualifies, on the normal or the
    // maturation range.
    bool accepts(double ph, bool maturado) const;
    bool isSlaughterDestination() const;  // active, of type 'P'
};

struct Typification {
    int id;
    const char* descricao;
    int graxaria;
    const char* motivo;
    int weight;  // per ten thousand head
};

struct Reason {
    const char* codigo;
    const char* descricao;
};

struct Farm {
    const char* nome;
    const char* cidade;
    const char* uf;
};

std::span<const Company> companies();
std::span<const ProductionLine> productionLines();
std::span<const Destination> destinations();
std::span<const Typification> typifications();
std::span<const Reason> reasons();
std::span<const char* const> inspectors();
std::span<const char* const> farmers();
std::span<const Farm> farms();

const Destination& destination(const char* sigla);

// Reason codes of a half carcass whose pH is above the destination's limit,
// or below its minimum.
inline constexpr const char* kReasonPhAcima = "01";
inline constexpr const char* kReasonPhAbaixo = "02";

}  // namespace ph::hostdb::demo

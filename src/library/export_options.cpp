/*
 * Turns the argument list into one checked ExportOptions value, in two passes. splitOptions first
 * sorts the words into a map from option name to text and refuses unknown, repeated or clashing
 * options with UsageError. The other helpers then convert single texts into numbers, dates and
 * lists, and raise a plain Error for a bad value. They rely on that order: a map that holds "from"
 * is known to hold "to" and "output-dir" as well.
 */
#include "library/export_options.h"

#include "platform/core/format_settings.h"
#include "platform/core/shown_value.h"

#include <QRegularExpression>

#include <cmath>
#include <map>

namespace ph::library {

namespace {

// Options that must carry a value. A name in neither this list nor kFlagOptions is refused as
// unknown, so a new option has to be entered in one of them before parseOptions can read it.
const QStringList kValueOptions = {
    QStringLiteral("settings"),  QStringLiteral("output"),         QStringLiteral("csv"),
    QStringLiteral("company"),   QStringLiteral("line"),           QStringLiteral("date"),
    QStringLiteral("situation"), QStringLiteral("qualifications"), QStringLiteral("lots"),
    QStringLiteral("chambers"),  QStringLiteral("from"),           QStringLiteral("to"),
    QStringLiteral("output-dir")};
// Options that stand alone: they are stored with an empty text, and only their presence in the map
// counts.
const QStringList kFlagOptions = {QStringLiteral("list-lines"), QStringLiteral("force")};

using GivenOptions = std::map<QString, QString>;

// --name VALUE or --name=VALUE, each option at most once, in a combination
// that makes sense.
GivenOptions splitOptions(const QStringList& arguments) {
    GivenOptions options;
    // The index also moves inside the body, when an option takes the next word as its value.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!argument.startsWith(QStringLiteral("--")))
            throw UsageError(QStringLiteral("Argumento inesperado: %1").arg(shownValue(argument)));
        QString name = argument.mid(2);
        std::optional<QString> value;
        // Only the first equals sign divides name from value: "--csv=a=b.csv" gives "csv" and
        // "a=b.csv". An empty value, as in "--csv=", still counts as given.
        if (const int equals = int(name.indexOf(QLatin1Char('='))); equals >= 0) {
            value = name.mid(equals + 1);
            name.truncate(equals);
        }
        // Flags are settled before a value is fetched, so the word after --force is read as an
        // argument of its own.
        if (kFlagOptions.contains(name)) {
            if (value) throw UsageError(QStringLiteral("A opção --%1 não leva valor: use só --%1.").arg(name));
            if (options.count(name))
                throw UsageError(QStringLiteral("A opção --%1 foi dada mais de uma vez.").arg(name));
            options[name] = QString();
            continue;
        }
        if (!kValueOptions.contains(name))
            throw UsageError(QStringLiteral("Opção desconhecida: --%1").arg(shownValue(name)));
        if (!value) {
            if (i + 1 >= arguments.size()) throw UsageError(QStringLiteral("Falta o valor da opção --%1.").arg(name));
            // The next word is the value even if it starts with a dash, so "--line -1" reaches the
            // number check.
            value = arguments[++i];
        }
        if (options.count(name)) throw UsageError(QStringLiteral("A opção --%1 foi dada mais de uma vez.").arg(name));
        options[name] = *value;
    }
    if (!options.count(QStringLiteral("settings"))) throw UsageError(QStringLiteral("Falta a opção --settings."));
    for (const char* file : {"output", "csv"}) {
        const auto given = options.find(QString::fromLatin1(file));
        if (given != options.end() && given->second == QStringLiteral("-"))
            throw UsageError(QStringLiteral("A opção --%1 pede o nome de um arquivo: \"-\" não é a saída padrão aqui "
                                            "(para um arquivo chamado assim, use ./-).")
                                 .arg(given->first));
    }
    // One of the three is enough to mean a period, so --from alone is told as an incomplete period
    // and not as a missing --output.
    const bool range = options.count(QStringLiteral("from")) || options.count(QStringLiteral("to")) ||
                       options.count(QStringLiteral("output-dir"));
    if (range) {
        for (const char* needed : {"from", "to", "output-dir"}) {
            if (!options.count(QString::fromLatin1(needed)))
                throw UsageError(QStringLiteral("Um período pede --from, --to e --output-dir: falta --%1.")
                                     .arg(QString::fromLatin1(needed)));
        }
        // Choices not named here, such as --lots or --situation, stay valid with a period.
        for (const char* alone : {"date", "output", "csv", "list-lines"}) {
            if (options.count(QString::fromLatin1(alone)))
                throw UsageError(QStringLiteral("A opção --%1 não vale com um período (--from, --to).")
                                     .arg(QString::fromLatin1(alone)));
        }
        // Leaves before the rules for a single export, which refuse --force and demand an output
        // file.
        return options;
    }
    if (options.count(QStringLiteral("force")))
        throw UsageError(QStringLiteral("A opção --force vale só com um período (--from, --to)."));
    // Without a period the command either lists the lines or writes files; --output and --csv may
    // be given together.
    const bool writes = options.count(QStringLiteral("output")) || options.count(QStringLiteral("csv"));
    if (options.count(QStringLiteral("list-lines")) && writes)
        throw UsageError(QStringLiteral("A opção --list-lines não grava arquivos: não vale com --output ou --csv."));
    if (!options.count(QStringLiteral("list-lines")) && !writes)
        throw UsageError(QStringLiteral("Falta a opção --output (ou --csv)."));
    return options;
}

// Keeps an option that was not given (nullopt) apart from one given with an empty text.
std::optional<QString> optional(const GivenOptions& options, const char* name) {
    const auto given = options.find(QString::fromLatin1(name));
    if (given == options.end()) return std::nullopt;
    return given->second;
}

double numberOption(const QString& given, const QString& what) {
    bool ok = false;
    const double value = given.trimmed().toDouble(&ok);
    if (!ok) throw Error(QStringLiteral("%1 deve ser um número: \"%2\".").arg(what, shownValue(given)));
    return value;
}

QDate dateOption(const QString& given, const char* name) {
    // Four digits of year, no sign: Qt would also read "-2026" or "+2026".
    static const QRegularExpression kDayForm(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$"));
    // The pattern checks the shape and fromString the calendar: "1/2/2026" fails the first,
    // "31/02/2026" the second, and both end as an invalid date.
    const QDate date =
        kDayForm.match(given).hasMatch() ? QDate::fromString(given, QStringLiteral("dd/MM/yyyy")) : QDate();
    if (!date.isValid())
        throw Error(QStringLiteral("Data do abate inválida em --%1: \"%2\" (use DD/MM/AAAA).")
                        .arg(QString::fromLatin1(name), shownValue(given)));
    return date;
}

// Company codes have four digits.
constexpr int kLastCompany = 9999;

double companyOption(const QString& given) {
    const double company = numberOption(given, QStringLiteral("A empresa"));
    const QString shown = shownValue(given);
    if (!std::isfinite(company) || company < 0)
        throw Error(QStringLiteral("A empresa deve ser um número não negativo: \"%1\".").arg(shown));
    // A value with a fraction differs from its floor: 12.5 is refused against 12, while "12.0"
    // passes as 12.
    if (company > kLastCompany || company != std::floor(company))
        throw Error(
            QStringLiteral("A empresa \"%1\" não existe: o código de uma empresa é um número inteiro de 0 a %2.")
                .arg(shown)
                .arg(kLastCompany));
    return company;
}

// A list option, one value per line of the window's list. Lots and chambers
// are integers: a bad one is told with the option that gave it, as the
// window would read it.
std::optional<QStringList> listOption(const GivenOptions& options, const char* name, bool integers) {
    const std::optional<QString> given = optional(options, name);
    if (!given) return std::nullopt;
    // Empty parts are kept: "1,,3" gives three items, and an empty text gives one empty item, not
    // an empty list.
    const QStringList values = given->split(QLatin1Char(','));
    if (!integers) return values;
    const FormatSettings& settings = FormatSettings::process();
    for (const QString& value : values) {
        // Blank items skip the number check but stay in the returned list.
        if (value.trimmed().isEmpty()) continue;
        try {
            // Called only for its exception: the number is dropped, and the list keeps the texts
            // as typed.
            settings.strToInt(value);
        } catch (const ConversionError& e) {
            throw Error(QStringLiteral("--%1: %2").arg(QString::fromLatin1(name), e.message()));
        }
    }
    return values;
}

ChoiceOptions choiceOptions(const GivenOptions& options) {
    ChoiceOptions choices;
    if (const std::optional<QString> line = optional(options, "line")) {
        choices.line = numberOption(*line, QStringLiteral("A linha de produção"));
        choices.lineGiven = *line;
    }
    if (const std::optional<QString> date = optional(options, "date")) choices.date = dateOption(*date, "date");
    if (const std::optional<QString> given = optional(options, "situation")) {
        const QString situation = given->trimmed();
        // Compared as text, so "01" is refused and toInt below cannot fail.
        if (situation != QStringLiteral("0") && situation != QStringLiteral("1") && situation != QStringLiteral("2"))
            throw Error(QStringLiteral("Situação inválida: \"%1\" (use 0, 1 ou 2).").arg(shownValue(situation)));
        choices.situation = situation.toInt();
    }
    choices.qualifications = listOption(options, "qualifications", false);
    choices.lots = listOption(options, "lots", true);
    choices.chambers = listOption(options, "chambers", true);
    return choices;
}

// A year: a longer range asks for --force.
constexpr qint64 kMostDaysUnforced = 366;

RangeOptions rangeOptions(const GivenOptions& options) {
    // at() would throw std::out_of_range for a missing name; splitOptions has made sure that all
    // three are there.
    RangeOptions range{dateOption(options.at(QStringLiteral("from")), "from"),
                       dateOption(options.at(QStringLiteral("to")), "to"), options.at(QStringLiteral("output-dir"))};
    // Equal dates pass and make a period of one day.
    if (range.to < range.from)
        throw Error(QStringLiteral("O período termina (%1) antes de começar (%2).")
                        .arg(shownDay(range.to), shownDay(range.from)));
    // Both ends count, hence the + 1: 01/01/2024 to 31/12/2024 lies 365 days apart and makes 366,
    // just within the limit. One more day needs --force.
    if (range.from.daysTo(range.to) + 1 > kMostDaysUnforced && !options.count(QStringLiteral("force")))
        throw Error(QStringLiteral("O período tem %1 dias, mais de %2: pode levar horas. Para exportá-lo mesmo assim, "
                                   "acrescente --force.")
                        .arg(range.from.daysTo(range.to) + 1)
                        .arg(kMostDaysUnforced));
    return range;
}

}  // namespace

// Writes the form that dateOption reads, so a day shown in a message can be typed back.
QString shownDay(const QDate& day) { return day.toString(QStringLiteral("dd/MM/yyyy")); }

ExportOptions parseOptions(const QStringList& arguments) {
    const GivenOptions given = splitOptions(arguments);
    ExportOptions options;
    options.settingsFile = given.at(QStringLiteral("settings"));
    options.output = optional(given, "output");
    options.csv = optional(given, "csv");
    options.listLines = given.count(QStringLiteral("list-lines")) != 0;
    // Testing "from" is enough, because an incomplete period has already been refused.
    if (given.count(QStringLiteral("from"))) options.range = rangeOptions(given);
    // Checked even when the lines are only listed, unlike the choices below.
    if (const std::optional<QString> company = optional(given, "company")) options.company = companyOption(*company);
    // Listing the lines chooses nothing.
    if (!options.listLines) options.choices = choiceOptions(given);
    return options;
}

}  // namespace ph::library

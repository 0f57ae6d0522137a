#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <vector>

namespace report_store {
class Recordset;
}

namespace report_store {

// One field condition of the data module's record filter.
struct TfilterCondition {
    QString lowText; // the value compared with (text operators), or the range's lower bound
    QString highText; // the range's upper bound; text operators ignore it
    bool result = false; // this condition's result at its last evaluation
    QString fieldName;
    int valueType = 0; // 0 text, 1 integer, 2 floating-point number, 3 and 4 date
    int op = 0; // operator code, index into filterOperatorNames()
};

// The conditions in the order they are tested (the list the filter walks from its head).
struct TfilterConditionList {
    std::vector<TfilterCondition> conditions;
};

// Operator codes that are evaluated; the others (0-3, 6-8) name operators that always fail.
namespace FilterOp {
constexpr int equal = 4;
constexpr int notEqual = 5;
constexpr int intoRange = 9;
constexpr int outOfRange = 10;
constexpr int contains = 11;
constexpr int notContains = 12;
}

// The thirteen operator names by code, and the two requirement names; built once, never changed.
const QStringList& filterOperatorNames();
const QStringList& filterRequirementNames();

// The text operators: 4 equal, 5 differs, 11 contains, 12 does not contain (case matters; an empty
// `low` occurs in no text and nothing occurs in an empty text); any other code is false.
bool evalStringCondition(int op, const QString& text, const QString& low, const QString& high);

// One condition for one field text, by value type. Numbers and dates are read with the user's formats
// (the recordset's text form); a text that is no such value throws report_store::RecordsetError.
bool evalFilterCondition(const QString& text, TfilterCondition& condition, const QLocale& locale = QLocale());

// The filter-record handler: false for a closed or empty dataset; otherwise every condition on a field
// the dataset has must hold, in order, each storing its result; the first that fails ends the walk.
bool AdoCDSFindRecord(report_store::Recordset& set, TfilterConditionList& list);

} // namespace report_store

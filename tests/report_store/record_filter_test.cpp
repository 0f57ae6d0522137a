/*
 * Tests evalFilterCondition on single conditions and AdoCDSFindRecord on a list of conditions over
 * a Recordset. A TfilterCondition is built as low bound, high bound, a flag, field name, value
 * type and FilterOp code. The text cases use type 0, the numbers use 1 and 2, and the dates use 3
 * and 4. AdoCDSFindRecord writes each evaluated condition's outcome into its result member.
 * Installed as a dataset's filterRecord, it decides which rows are counted.
 */
#include "report_store/record_filter.h"

#include "report_store/recordset.h"

#include <gtest/gtest.h>

using namespace report_store;
using report_store::FieldKind;
using report_store::FieldValue;
using report_store::Recordset;

TEST(RecordFilter, ConditionsByValueTypeAndOperator)
{
    // en_US reads dates as month/day/year, so "3/7/2024" falls inside 3/1 to 3/31.
    const QLocale locale(QStringLiteral("en_US"));
    struct Case {
        int valueType;
        int op;
        const char* text;
        const char* low;
        const char* high;
        bool result;
    };
    // Ranges include both bounds. Empty integer text counts as 0, so it lies in -1..10 but not in
    // 1..10. Text tests are case-sensitive. An empty pattern never matches for contains but holds
    // for notContains. An empty date fails both range operators.
    const Case cases[] = {
        {1, FilterOp::intoRange, "1", "1", "10", true},
        {1, FilterOp::intoRange, "10", "1", "10", true},
        {1, FilterOp::intoRange, "11", "1", "10", false},
        {1, FilterOp::intoRange, "", "1", "10", false}, // an empty field is 0
        {1, FilterOp::intoRange, "", "-1", "10", true},
        {1, FilterOp::outOfRange, "4", "5", "5", true},
        {1, FilterOp::outOfRange, "5", "5", "5", false},
        {1, FilterOp::outOfRange, "6", "5", "5", true},
        {2, FilterOp::intoRange, "2.5", "2.25", "2.75", true},
        {2, FilterOp::outOfRange, "4294967312", "0", "4294967295", true},
        {0, FilterOp::equal, "abc", "abc", "", true},
        {0, FilterOp::equal, "ABC", "abc", "", false},
        {0, FilterOp::notEqual, "ABC", "abc", "", true},
        {0, FilterOp::contains, "xabcx", "abc", "", true},
        {0, FilterOp::contains, "xABCx", "abc", "", false},
        {0, FilterOp::contains, "anything", "", "", false},
        {0, FilterOp::contains, "", "a", "", false},
        {0, FilterOp::notContains, "anything", "", "", true},
        {0, FilterOp::intoRange, "5", "1", "10", false}, // a range is no text operator
        {3, FilterOp::intoRange, "3/7/2024", "3/1/2024", "3/31/2024", true},
        {4, FilterOp::outOfRange, "3/7/2024 3:04:05 PM", "3/1/2024", "3/31/2024", false},
        {3, FilterOp::intoRange, "", "3/1/2024", "3/31/2024", false},
        {3, FilterOp::outOfRange, "", "3/1/2024", "3/31/2024", false},
        {7, FilterOp::equal, "a", "a", "", false}, // no such value type
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("type %1 op %2 '%3'").arg(c.valueType).arg(c.op).arg(QLatin1String(c.text)).toStdString());
        TfilterCondition condition{
            QString::fromLatin1(c.low), QString::fromLatin1(c.high), false, QStringLiteral("F"), c.valueType, c.op};
        EXPECT_EQ(evalFilterCondition(QString::fromLatin1(c.text), condition, locale), c.result);
    }
    // With the flag set, each of these operator codes on types 0 to 2 gives false for "5" against
    // 1 and 9.
    for (int op : {0, 1, 2, 3, 6, 7, 8})
        for (int type : {0, 1, 2}) {
            TfilterCondition condition{QStringLiteral("1"), QStringLiteral("9"), true, QStringLiteral("F"), type, op};
            EXPECT_FALSE(evalFilterCondition(QStringLiteral("5"), condition, locale)) << op << " " << type;
        }
    TfilterCondition dateWithOtherCode{
        QStringLiteral("3/1/2024"), QStringLiteral("3/31/2024"), true, QStringLiteral("F"), 3, 0};
    EXPECT_FALSE(evalFilterCondition(QStringLiteral("3/7/2024"), dateWithOtherCode, locale));
    // An empty bound on a type 2 range throws RecordsetError, unlike empty field text, which
    // counts as 0.
    TfilterCondition emptyBound{QString(), QStringLiteral("9"), false, QStringLiteral("F"), 2, FilterOp::intoRange};
    EXPECT_THROW(evalFilterCondition(QStringLiteral("5"), emptyBound, locale), report_store::RecordsetError);
    // There are 13 operator names, indexed by the FilterOp codes.
    EXPECT_EQ(filterOperatorNames().size(), 13);
    EXPECT_EQ(filterOperatorNames()[FilterOp::intoRange], QStringLiteral("into range"));
}

TEST(RecordFilter, TheHandlerWalksTheListAndStopsAtTheFirstFailure)
{
    Recordset set;
    TfilterConditionList list;
    // A closed dataset, and then an open one with no rows, give false even for an empty list.
    EXPECT_FALSE(AdoCDSFindRecord(set, list)) << "a closed dataset accepts nothing";
    set.createEmpty({{QStringLiteral("Id"), FieldKind::Integer, 0}, {QStringLiteral("Name"), FieldKind::WideText, 20}});
    EXPECT_FALSE(AdoCDSFindRecord(set, list)) << "an empty one neither";
    set.openWith(set.fields(),
                 {{qint32(1), QStringLiteral("alpha")},
                  {qint32(2), QStringLiteral("beta")},
                  {qint32(3), QStringLiteral("gamma")}});
    EXPECT_TRUE(AdoCDSFindRecord(set, list)) << "an empty list accepts every record";

    // The condition on a missing field is skipped and its result is left false. A takes Ids 1 to
    // 2, B takes names that contain "a", and C is a flagged range on 9 to 9.
    list.conditions = {
        {QString(), QString(), false, QStringLiteral("NoSuchField"), 0, FilterOp::equal},
        {QStringLiteral("1"), QStringLiteral("2"), false, QStringLiteral("Id"), 1, FilterOp::intoRange}, // A
        {QStringLiteral("a"), QString(), false, QStringLiteral("Name"), 0, FilterOp::contains}, // B
        {QStringLiteral("9"), QStringLiteral("9"), true, QStringLiteral("Id"), 1, FilterOp::outOfRange}, // C
    };
    set.first(); // alpha: A and B hold, C holds
    EXPECT_TRUE(AdoCDSFindRecord(set, list));
    EXPECT_FALSE(list.conditions[0].result) << "a condition on a missing field is skipped";
    list.conditions[3].result = false;
    set.next(); // beta: A holds, B holds ("a" in "beta")
    EXPECT_TRUE(AdoCDSFindRecord(set, list));
    set.next(); // gamma: A fails, B and C keep their results
    list.conditions[2].result = true;
    list.conditions[3].result = false;
    // At gamma, A fails and the walk stops there. B and C keep the true and false set just before,
    // instead of being evaluated.
    EXPECT_FALSE(AdoCDSFindRecord(set, list));
    EXPECT_FALSE(list.conditions[1].result);
    EXPECT_TRUE(list.conditions[2].result);
    EXPECT_FALSE(list.conditions[3].result);

    // Installed on a dataset, the filter decides what is counted.
    set.filterRecord = [&](Recordset& rows) { return AdoCDSFindRecord(rows, list); };
    set.setFiltered(true);
    // Only alpha and beta pass A's range 1 to 2, so the filtered count is 2.
    EXPECT_EQ(set.recordCount(), 2);
}

#include "signalling/signalling_list.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zr;

namespace {

const std::string kMdcList = std::string(ListDefaultRecord(SignallingType::Mdc1200));
const std::string kQciiList = std::string(ListDefaultRecord(SignallingType::Qcii));
const std::string kDtmfList = std::string(ListDefaultRecord(SignallingType::Dtmf));
const std::string kOff(46, 'F');

// An MDC-1200 record with details of its own (ID 1234, group 567, prompt tone before).
const std::string kMdcCustom = "2E1F0A3C00E64000001234E56700008000000000000000";

std::string Block(int count, std::initializer_list<std::string> records) {
    std::string b = "5A0" + std::to_string(count) + "00";
    for (const auto& r : records) b += r;
    return b;
}

SignallingList EnabledList(int slots) {
    SignallingList list(0, "");
    for (int i = 0; i < slots; ++i) EXPECT_TRUE(list.setEnabled(i, true));
    return list;
}

} // namespace

TEST(SignallingList, EmptyBlockOpensAllOffAndStoresEmpty) {
    SignallingList list(0, "");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.slot(i), SignallingSlot{});
        EXPECT_FALSE(list.typeEnabled(i));
        EXPECT_FALSE(list.toneEnabled(i));
        EXPECT_STREQ(ListTypeText(list.slot(i).type), "无");
    }
    EXPECT_EQ(list.build(), SignallingBlock{});
}

TEST(SignallingList, LoadsSlotsFromTheBlock) {
    // The built-in image's block: one MDC-1200 entry, prompt tone after.
    SignallingList one(1, "5A01BC" + kMdcList);
    EXPECT_EQ(one.slot(0), (SignallingSlot{true, SignallingType::Mdc1200, PromptTone::After}));
    EXPECT_TRUE(one.toneEnabled(0));
    EXPECT_EQ(one.slot(1), SignallingSlot{});

    // After the detail editor: three records, DTMF/PHONE shows as "无", an all-F record as off, QCII
    // without prompt tone buttons.
    const std::string phone = "290F001E0060900000BFFFFFFFCFFFFFFF12043D000000";
    SignallingList three(3, Block(3, {phone, kOff, kQciiList}));
    EXPECT_EQ(three.slot(0), (SignallingSlot{true, SignallingType::Off, PromptTone::Unset}));
    EXPECT_FALSE(three.toneEnabled(0));
    EXPECT_EQ(three.slot(1), SignallingSlot{});
    EXPECT_EQ(three.slot(2), (SignallingSlot{true, SignallingType::Qcii, PromptTone::Unset}));
    EXPECT_TRUE(three.typeEnabled(2));
    EXPECT_FALSE(three.toneEnabled(2));

    // A block shorter than its count claims: the missing and the cut record load as off.
    SignallingList shortBlock(3, Block(3, {kDtmfList, kMdcList.substr(0, 20)}));
    EXPECT_EQ(shortBlock.slot(0), (SignallingSlot{true, SignallingType::Dtmf, PromptTone::Before}));
    EXPECT_EQ(shortBlock.slot(1), SignallingSlot{});
    EXPECT_EQ(shortBlock.slot(2), SignallingSlot{});
    // Records past the count are not read.
    SignallingList counted(1, Block(3, {kMdcList, kMdcList, kMdcList}));
    EXPECT_FALSE(counted.slot(1).enabled);
}

TEST(SignallingList, EnableInOrderOnly) {
    struct Case {
        std::array<bool, 3> before;
        int slot;
        bool check;
        const char* message; // "" when accepted
    } cases[] = {
        {{false, false, false}, 2, true, "无法开启信令3！\n请按顺序开启信令！"},
        {{true, false, false}, 2, true, "无法开启信令3！\n请按顺序开启信令！"},
        {{false, false, false}, 1, true, "无法开启信令2！\n请按顺序开启信令！"},
        {{false, false, false}, 0, true, ""},
        {{true, true, false}, 2, true, ""},
        {{true, true, false}, 0, false, "无法关闭信令1！\n请按顺序关闭信令！"},
        {{true, true, true}, 1, false, "无法关闭信令2！\n请按顺序关闭信令！"},
        {{true, false, false}, 0, false, ""},
        {{true, true, true}, 2, false, ""},
    };
    for (const auto& c : cases) {
        int n = 0;
        while (n < 3 && c.before[n]) ++n;
        SignallingList list = EnabledList(n);
        list.setType(0, SignallingType::Qcii); // shows that a refused click changes nothing
        const auto before = list.slot(c.slot);
        const Result<void> out = list.setEnabled(c.slot, c.check);
        EXPECT_EQ(out.error(), c.message) << c.slot << c.check;
        EXPECT_EQ(out.ok(), *c.message == '\0');
        if (!out) {
            EXPECT_EQ(list.slot(c.slot), before);
        } else if (c.check) {
            EXPECT_EQ(list.slot(c.slot).type, SignallingType::Mdc1200);
            EXPECT_TRUE(list.typeEnabled(c.slot));
            EXPECT_TRUE(list.toneEnabled(c.slot));
        } else {
            EXPECT_EQ(list.slot(c.slot).type, SignallingType::Off);
            EXPECT_FALSE(list.typeEnabled(c.slot));
            EXPECT_FALSE(list.toneEnabled(c.slot));
        }
    }
}

TEST(SignallingList, TypeDecidesThePromptToneButtons) {
    SignallingList list = EnabledList(1);
    for (auto [type, tone] : {std::pair{SignallingType::Mdc1200, true}, {SignallingType::Qcii, false},
                              {SignallingType::Dtmf, true}, {SignallingType::Off, false}}) {
        list.setType(0, type);
        EXPECT_EQ(list.toneEnabled(0), tone) << ListTypeText(type);
    }
    list.setTone(0, PromptTone::Before); // ignored: buttons disabled for "无"
    EXPECT_EQ(list.slot(0).tone, PromptTone::Unset);
    list.setType(1, SignallingType::Dtmf); // ignored: slot 2 is not enabled
    EXPECT_EQ(list.slot(1).type, SignallingType::Off);
}

TEST(SignallingList, RebuildKeepsRecordsOfUnchangedTypes) {
    const std::string old = Block(3, {kMdcCustom, kQciiList.substr(0, 10) + "7" + kQciiList.substr(11), kMdcCustom});
    SignallingList list(3, old);
    list.setTone(0, PromptTone::After);   // kept record, digit 11 from the buttons
    list.setType(2, SignallingType::Dtmf); // changed type: default with digit 11 from the buttons
    list.setTone(2, PromptTone::Before);
    const SignallingBlock built = list.build();
    EXPECT_EQ(built.count, 3);
    std::string first = kMdcCustom;
    first[10] = '7';
    std::string third = kDtmfList;
    third[10] = 'E';
    // The QCII record's digit 11 is never rewritten.
    EXPECT_EQ(built.section, Block(3, {first, kQciiList.substr(0, 10) + "7" + kQciiList.substr(11), third}));

    // Without a choice of button the tone is "after".
    SignallingList fresh = EnabledList(2);
    fresh.setType(1, SignallingType::Dtmf);
    std::string dtmfAfter = kDtmfList;
    dtmfAfter[10] = '7';
    EXPECT_EQ(fresh.build(), (SignallingBlock{Block(2, {kMdcList, dtmfAfter}), 2}));
}

TEST(SignallingList, RebuildCases) {
    // A checked slot of type "无" is stored with the MDC-1200 default.
    SignallingList none = EnabledList(2);
    none.setType(1, SignallingType::Off);
    EXPECT_EQ(none.build().section, Block(2, {kMdcList, kMdcList}));

    // The count is the highest enabled slot; an untouched off record below it stays off.
    SignallingList gap(3, Block(3, {kOff, kMdcCustom, kOff}));
    EXPECT_EQ(gap.countEnabledSlots(), 2);
    EXPECT_EQ(gap.build().section, Block(2, {kOff, kMdcCustom}));

    // Adding a slot keeps the old ones; removing the last drops its record.
    SignallingList grow(1, Block(1, {kMdcCustom}));
    ASSERT_TRUE(grow.setEnabled(1, true));
    grow.setTone(1, PromptTone::Before);
    std::string mdcBefore = kMdcList;
    mdcBefore[10] = 'E';
    EXPECT_EQ(grow.build(), (SignallingBlock{Block(2, {kMdcCustom, mdcBefore}), 2}));
    SignallingList shrink(2, Block(2, {kMdcCustom, kDtmfList}));
    ASSERT_TRUE(shrink.setEnabled(1, false));
    EXPECT_EQ(shrink.build(), (SignallingBlock{Block(1, {kMdcCustom}), 1}));

    // An old record of the same type that is not in use is not kept for a slot the user enables.
    std::string unused = kMdcCustom;
    unused[0] = 'F';
    SignallingList revived(1, Block(1, {unused}));
    EXPECT_FALSE(revived.slot(0).enabled);
    EXPECT_EQ(revived.slot(0).type, SignallingType::Mdc1200);
    ASSERT_TRUE(revived.setEnabled(0, true));
    EXPECT_EQ(revived.build().section, Block(1, {mdcBefore})); // the tone as the old record had it
}

// OK with nothing changed must not rewrite what the list cannot show; what the user changed is rebuilt.
TEST(SignallingList, UntouchedSlotsKeepTheirRecordsByteForByte) {
    const std::string phone = "290F001E0060900000BFFFFFFFCFFFFFFF12043D000000";
    std::string sideTones = kMdcCustom; // digit 11 "C": PTT ID before with side tones, neither 7 nor E
    sideTones[10] = 'C';
    struct Case {
        const char* name;
        std::string old;
        std::function<void(SignallingList&)> edit;
        std::string expected;
    } cases[] = {
        {"DTMF/PHONE kept", Block(1, {phone}), [](SignallingList&) {}, Block(1, {phone})},
        {"closed slot below an open one", Block(2, {kOff, kMdcCustom}), [](SignallingList&) {},
         Block(2, {kOff, kMdcCustom})},
        {"side-tone bits kept", Block(1, {sideTones}), [](SignallingList&) {}, Block(1, {sideTones})},
        {"three untouched", Block(3, {phone, sideTones, kDtmfList}), [](SignallingList&) {},
         Block(3, {phone, sideTones, kDtmfList})},
        // Changed by the user: rebuilt as before.
        {"PHONE slot given a type", Block(1, {phone}), [](SignallingList& l) { l.setType(0, SignallingType::Qcii); },
         Block(1, {kQciiList})},
        {"tone chosen", Block(1, {sideTones}), [](SignallingList& l) { l.setTone(0, PromptTone::After); },
         Block(1, {kMdcCustom.substr(0, 10) + "7" + kMdcCustom.substr(11)})},
        {"type set back to what it was", Block(1, {sideTones}),
         [](SignallingList& l) {
             l.setType(0, SignallingType::Dtmf);
             l.setType(0, SignallingType::Mdc1200);
         },
         Block(1, {sideTones})},
    };
    for (const auto& c : cases) {
        SignallingList list(int(c.old.substr(2, 2) == "01" ? 1 : c.old.substr(2, 2) == "02" ? 2 : 3), c.old);
        c.edit(list);
        EXPECT_EQ(list.build().section, c.expected) << c.name;
    }
}

// What zrtool prints about the fixture images, held against the files in fixtures/report/golden: show,
// check and diff must not change by a byte when the code under them is reorganised, and show --json
// must hold the same keys and values (its key order and number spelling are the JSON writer's).
// ZR_UPDATE_GOLDEN=1 writes the files instead (after a deliberate change of output; review the git diff).
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "files/image_file_io.h"
#include "report/image_diff.h"
#include "zrtool_process.h"

namespace {

const QString kFixtures = QStringLiteral(ZR_FIXTURES);
const QString kReport = kFixtures + "/report";
const QString kGolden = kReport + "/golden";

bool Updating() { return qEnvironmentVariableIsSet("ZR_UPDATE_GOLDEN"); }

void Hold(const QString& name, const QByteArray& actual) {
    const QString path = kGolden + "/" + name;
    if (Updating()) {
        QDir().mkpath(kGolden);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        f.write(actual);
        return;
    }
    const QByteArray expected = ReadAll(path);
    ASSERT_FALSE(expected.isEmpty()) << "missing " << path.toStdString();
    EXPECT_EQ(actual.toStdString(), expected.toStdString()) << name.toStdString();
}

// Same keys and values, "format" aside, which the golden files from before it lack.
void HoldJson(const QString& name, const QByteArray& actual) {
    if (Updating()) return Hold(name, actual);
    QJsonParseError error;
    QJsonObject now = QJsonDocument::fromJson(actual, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << name.toStdString() << ": " << error.errorString().toStdString();
    EXPECT_TRUE(actual.endsWith("}\n") && actual.count('\n') == 1) << "one line: " << name.toStdString();
    EXPECT_EQ(now.take("format"), QJsonValue(1)) << name.toStdString();
    QJsonObject before = QJsonDocument::fromJson(ReadAll(kGolden + "/" + name)).object();
    before.remove("format");
    ASSERT_FALSE(before.isEmpty()) << "missing " << name.toStdString();
    EXPECT_EQ(now, before) << name.toStdString() << "\nnow:    " << QJsonDocument(now).toJson(QJsonDocument::Compact).toStdString()
                           << "\nbefore: " << QJsonDocument(before).toJson(QJsonDocument::Compact).toStdString();
}

QStringList Images() {
    QStringList paths{kFixtures + "/default.Rox", kFixtures + "/three_channels.Pex"};
    for (const QString& n : QDir(kReport).entryList({"*.Pex", "*.Rox"}, QDir::Files, QDir::Name))
        paths << kReport + "/" + n;
    return paths;
}

// Pairs that exercise the field lines, the byte list, channels only in one image and a damaged image.
const std::pair<const char*, const char*> kPairs[] = {
    {"default.Rox", "three_channels.Pex"},
    {"report/scrambled_b.Pex", "report/scrambled_b2.Pex"},
    {"report/scrambled_b2.Pex", "report/scrambled_b.Pex"},
    {"report/random_bytes.Pex", "report/scrambled_a.Pex"},
    {"report/scrambled_c.Pex", "report/encoded_c.Rox"},
    {"report/encoded_a.Rox", "report/encoded_b.Rox"},
    {"report/scrambled_a.Pex", "report/encoded_a.Rox"},
};

QString PairName(const std::pair<const char*, const char*>& p) {
    return (QFileInfo(p.first).completeBaseName() + "-" + QFileInfo(p.second).completeBaseName());
}

} // namespace

TEST(ReportGolden, ShowAndCheckPrintWhatTheyPrinted) {
    const QStringList images = Images();
    ASSERT_GE(images.size(), 8);
    for (const QString& path : images) {
        const QString base = QFileInfo(path).fileName();
        const ToolRun text = Zrtool({"show", path}), json = Zrtool({"show", path, "--json"}),
                      check = Zrtool({"check", path});
        ASSERT_EQ(text.code, 0) << text.err.toStdString();
        ASSERT_EQ(json.code, 0) << json.err.toStdString();
        Hold(base + ".show.txt", text.out);
        HoldJson(base + ".show.json", json.out);
        Hold(base + ".check.txt", check.out + "exit " + QByteArray::number(check.code) + "\n");
    }
}

TEST(ReportGolden, DiffPrintsWhatItPrinted) {
    for (const auto& pair : kPairs) {
        // zrtool diff names the sides by the paths given: relative ones keep the output machine-free.
        QProcess p;
        p.setWorkingDirectory(kFixtures);
        p.start(QStringLiteral(ZR_BINARY_DIR "/src/cli/zrtool"), {"diff", pair.first, pair.second});
        ASSERT_TRUE(p.waitForFinished(60000));
        Hold(PairName(pair) + ".diff.txt", p.readAllStandardOutput() + "exit " + QByteArray::number(p.exitCode()) + "\n");
        // The window's diff view speaks Chinese; the same golden check holds its words.
        const auto a = zr::LoadImageFile(kFixtures + "/" + pair.first), b = zr::LoadImageFile(kFixtures + "/" + pair.second);
        ASSERT_TRUE(a && b);
        const std::string chinese = zr::ImageDiffText(zr::DiffImages(*a, *b, zr::Language::Chinese, "甲", "乙"),
                                                      zr::Language::Chinese);
        Hold(PairName(pair) + ".diff.zh.txt", QByteArray::fromStdString(chinese));
    }
}

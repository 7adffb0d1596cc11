// Every text a user can see, walked in both interface languages: all widgets of every top-level window
// (hidden ones too: a frame not on show now is on show after one click), every action, list entries,
// table headings and cells, and every box, question, prompt and file filter that the message paths show.
// In English no Chinese character may appear; in Chinese the program's own texts stay exactly as they are.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "app/torv.h"
#include "app/torv_link.h"
#include "channels/channel_grid_editor.h"
#include "files/files_test_env.h"
#include "files/image_file_io.h"
#include "image/hex.h"
#include "image/sections.h"
#include "recovery/zr18_rebak_window.h"
#include "service/developer_panel.h"
#include "signalling/sig_setting_window.h"
#include "sim/sim_thread.h"
#include "ui/fake_prompter.h"

namespace zr {
namespace {

using test::FakePrompter;

bool IsCjk(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0x3000 && u <= 0x303F) || (u >= 0xF900 && u <= 0xFAFF) ||
           (u >= 0xFF00 && u <= 0xFFEF);
}
bool HasCjk(const QString& s) { return std::any_of(s.begin(), s.end(), IsCjk); }

struct Seen {
    QString where;
    QString text;
};

class Walk {
public:
    std::vector<Seen> seen;

    void add(const QString& where, const QString& text) {
        if (!text.isEmpty()) seen.push_back({where, text});
    }
    // Every widget and action of every top-level window there is now.
    void windows() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            QList<QWidget*> all = top->findChildren<QWidget*>();
            all.prepend(top);
            for (QWidget* w : all) widget(name(top) + "/" + name(w), w);
            for (QAction* a : top->findChildren<QAction*>()) action(name(top) + "/action " + name(a), a);
        }
    }
    // Every box, question, prompt and file filter shown so far.
    void boxes(const FakePrompter& p) {
        for (const auto& s : p.shown) {
            add("box", s.text);
            add("box title", s.title);
        }
    }
    QStringList texts() const {
        QStringList t;
        for (const Seen& s : seen) t << s.text;
        return t;
    }

private:
    static QString name(QObject* o) {
        return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName();
    }
    void action(const QString& at, QAction* a) {
        add(at, a->text());
        add(at + " tip", a->toolTip());
        add(at + " status", a->statusTip());
        if (a->menu()) add(at + " menu", a->menu()->title());
    }
    void model(const QString& at, QAbstractItemModel* m) {
        for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)}) {
            for (int c = 0; c < m->columnCount(); ++c) add(at + " heading", m->headerData(c, Qt::Horizontal, role).toString());
            for (int r = 0; r < m->rowCount(); ++r) {
                add(at + " row heading", m->headerData(r, Qt::Vertical, role).toString());
                for (int c = 0; c < m->columnCount(); ++c) add(at + " cell", m->index(r, c).data(role).toString());
            }
        }
    }
    void widget(const QString& at, QWidget* w) {
        if (w->isWindow()) add(at + " title", w->windowTitle());
        add(at + " tip", w->toolTip());
        add(at + " status", w->statusTip());
        add(at + " what's this", w->whatsThis());
        if (auto* l = qobject_cast<QLabel*>(w)) add(at, l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) add(at, b->text());
        if (auto* g = qobject_cast<QGroupBox*>(w)) add(at, g->title());
        if (auto* m = qobject_cast<QMenu*>(w)) add(at, m->title());
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            add(at, e->text());
            add(at + " placeholder", e->placeholderText());
        }
        if (auto* e = qobject_cast<QPlainTextEdit*>(w)) add(at, e->toPlainText());
        if (auto* b = qobject_cast<QProgressBar*>(w)) add(at, b->text());
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            add(at + " placeholder", c->placeholderText());
            for (int i = 0; i < c->count(); ++i) add(at + " item", c->itemText(i));
        }
        if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i) {
                add(at + " tab", t->tabText(i));
                add(at + " tab tip", t->tabToolTip(i));
            }
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) model(at, v->model());
        for (QAction* a : w->actions()) action(at + " action", a);
    }
};

// A radio whose serial number names the other model than the one the window starts with.
std::array<uint8_t, 512> Zr420Memory() {
    const auto load = LoadImageFile(QStringLiteral(ZR_FIXTURES "/three_channels.Pex"));
    if (!load) throw std::runtime_error(load.error());
    Sections s = ReadDistinguish(*load);
    const std::string serial = "ZR42000001";
    for (size_t i = 0; i < serial.size(); ++i) s.identity[i] = uint8_t(serial[i]);
    return AssembleImage(s).bytes; // sealed again: a backup of it restores without a question
}

class LanguageWalk : public ::testing::Test {
protected:
    FilesTestEnv env;
    FakePrompter prompter;
    TORV w{prompter};
    ChannelGridEditor& g = *w.channelGrid();
    Walk walk;

    void SetUp() override {
        prompter.defaultAnswer = false;
        w.link()->setBackupClock([] { return QDateTime(QDate(2026, 12, 4), QTime(9, 5, 7)); });
    }
    bool waitForShown(size_t count, int ms = 30000) {
        return QTest::qWaitFor([&] { return prompter.shown.size() >= count; }, ms);
    }

    // Drives the windows and the message paths in the language in force.
    void driveEverything() {
        const QString dir = env.path();
        // Service codes, the developer password and the developer panel's read-outs.
        prompter.inputs = {QString("WLTZNOMUFAQ"), QString("NOT-A-CODE")};
        w.AdvancedFunction_Click();
        w.AdvancedFunction_Click();
        w.DevPasswordBox->setText("1");
        QTest::keyClick(w.DevPasswordBox, Qt::Key_Return);
        auto* panel = dynamic_cast<DeveloperPanel*>(w.HLoad);
        ASSERT_TRUE(panel);
        panel->补码提示_Click();
        panel->显示各区块_Click();
        w.About->trigger();

        // The channel questions before a save: a gap, then an empty table; No stops both.
        ASSERT_TRUE(w.decodeImage());
        g.setText(2, 1, "");
        w.Save_Click();
        for (int r = 1; r <= 16; ++r) g.setText(r, 1, "");
        w.Save_Click();
        ASSERT_TRUE(w.decodeImage());
        // Overwrite (No), a folder that is not there, and a save that works.
        const QString existing = dir + "/existing.Pex";
        QFile(existing).open(QIODevice::WriteOnly);
        prompter.saveName = existing;
        w.Save_Click();
        prompter.saveName = dir + "/no-such-folder/radio.Pex";
        w.Save_Click();
        prompter.saveName = dir + "/radio.Rox";
        w.Save_Click();
        // Opening a file that is no image, then one that is.
        QFile broken(dir + "/broken.Rox");
        broken.open(QIODevice::WriteOnly);
        broken.write("not hexadecimal\r\n");
        broken.close();
        prompter.openName = broken.fileName();
        w.Open1_Click();
        prompter.openName = dir + "/radio.Rox";
        w.Open1_Click();

        // The port: text that is neither number nor path, then a device that is not there.
        prompter.inputs = {QString("abc")};
        w.ComSet_Click();
        w.setPort(dir + "/no-such-port");
        w.Read->click();
        w.MsgInterrupt();

        // A read of a radio of the other model (Yes switches), a silent radio for the retry questions.
        {
            SimThread sim(Zr420Memory(), {}, false);
            w.setPort(sim.path());
            const size_t before = prompter.shown.size();
            prompter.answers = {true};
            w.Read->click();
            ASSERT_TRUE(waitForShown(before + 2));
        }
        {
            RadioFaults silent;
            silent.silent = true;
            SimThread sim(Zr420Memory(), silent, false);
            w.setPort(sim.path());
            size_t before = prompter.shown.size();
            w.Read->click();
            ASSERT_TRUE(waitForShown(before + 1));
            before = prompter.shown.size();
            w.Write1->click();
            ASSERT_TRUE(waitForShown(before + 1));
        }

        // The signalling list with its help and an order refusal, then the detail editor on every type.
        w.Signal1->click();
        auto* list = qobject_cast<SigSetting*>(w.signallingListWindow.data());
        ASSERT_TRUE(list);
        list->Help->click();
        list->SigEnabled[2]->click();
        list->SigEnabled[0]->click();
        walk.windows();
        list->Senior->click();
        ASSERT_TRUE(w.signallingDetailWindow);
        walk.windows();
        w.signallingDetailWindow->close();

        // The recovery window: nothing chosen, then the backup of the read above restored.
        w.Recovery_Click();
        auto* recovery = qobject_cast<ZR18ReBak*>(w.recoveryWindow.data());
        ASSERT_TRUE(recovery);
        recovery->StartRecovery->click();
        ASSERT_GT(recovery->File1->topLevelItemCount(), 0);
        recovery->File1->topLevelItem(0)->setSelected(true);
        {
            SimThread sim(Zr420Memory(), {}, false);
            w.setPort(sim.path());
            const size_t before = prompter.shown.size();
            recovery->StartRecovery->click();
            ASSERT_TRUE(waitForShown(before + 1));
        }
        walk.windows();
        recovery->close();

        w.RandomFreCommand->click();
        walk.windows();
        walk.boxes(prompter);
    }
};

TEST_F(LanguageWalk, InEnglishNoWindowOrBoxShowsAChineseCharacter) {
    w.English->trigger();
    driveEverything();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(w.Model->currentText(), "ZR420"); // the read offered the radio's own model, and Yes took it
    int found = 0;
    for (const Seen& s : walk.seen) {
        if (!HasCjk(s.text) || s.text == "中文") continue; // the Chinese menu item names its language in it
        if (++found <= 60) ADD_FAILURE() << s.where.toStdString() << ": " << s.text.toStdString();
    }
    EXPECT_EQ(found, 0);
}

TEST_F(LanguageWalk, InChineseTheTextsStayAsTheyAreAndTheMenusAsAtStartUp) {
    const QStringList startup{w.File->title(), w.Program->title(), w.Setting->title(), w.LanguageMenu->title(),
                              w.Help->title(), w.About->text()};
    EXPECT_EQ(startup, (QStringList{"文件File", "编程Program", "设置Setting", "语言选择", "帮助Help", "关于我们"}));
    w.English->trigger();
    w.Chinese->trigger();
    EXPECT_EQ((QStringList{w.File->title(), w.Program->title(), w.Setting->title(), w.LanguageMenu->title(),
                           w.Help->title(), w.About->text()}),
              startup);

    driveEverything();
    ASSERT_FALSE(HasFatalFailure());
    const QStringList texts = walk.texts();
    const char* const kept[] = {
        // Main window and its messages.
        "操作前，请务必先读频，以确保数据正常！", "端口输入", "省电功能开启时，接收反应可能会有延迟现像。",
        "VOX功能需要配合耳机使用", "操作已被中止！", "提示", "该文件已存在是否覆盖?",
        "请输入纯数字的端口号，比如COM2就直接输入2", "您输入的不是纯数字！", "读频失败！是否重试？", "读频提示",
        "写频失败！是否重试", "写频提示", "Pex数据 (*.Pex);;Rox存档 (*.Rox)", "读频成功！", "存档成功！",
        "信道2不能为空！\r\n若要删除信道请从尾部开始删除！", "信道1不能为空！",
        "已经打开“恢复备份”的功能！", "代码错误，请检查！", "密码错误！\n请不要过多偿试，错误次数过多会产生严重后果！", "高级隐藏功能", "开启内存表",
        // The signalling list.
        "信令功能设置", "信令1", "启用", "无", "MDC-1200", "发射前提示音", "发射后提示音", "确定", "取消", "高级设置",
        "帮助",
        "1、信令开启后方可使用，否则会影响通话。\n2、MDC1200信令仅可用于发射提示音。\n"
        "3、QCII信令可以用于接收或发射，但需要某种设备实现！\n4、DTMF信令，ID取的是默认值！",
        "无法开启信令3！\n请按顺序开启信令！",
        // The detail editor.
        "信令设置", "共3个信令，当前：信令1", "信令类型：", "关闭", "DTMF/PHONE", "上一个", "下一个", "确定修改",
        "取消退出", "应答前导时间(秒)：", "固定重试等待时间(秒)：", "PTT ID类型 ：", "PTT侧音 ：", "PTT短侧音",
        "PL/DPL私线发射：", "信令静噪：", "会话重置：", "提示音重置：", "呼叫类型：", "主ID：", "组ID：",
        "呼叫提示指示灯：", "覆盖BCL", "上线码：", "下线码：", "持续时间（毫秒）：", "间隔时间（毫秒）：",
        "挂起时间（毫秒）：", "（限制：4位数，0-9与A-D）", "（限制：3位数，0-9与A-E）", "（限制：4位数，0-9与A-E）",
        "（限制：8位，*#与0-9与A-B）", "A-B/长B", "呼叫格式：", "发射提示音", "前置", "后置", "手动复位", "自动复位",
        "手动", "自动", "呼叫提示", "语音呼叫提示", "语音选呼",
        // The recovery window.
        "ZR18/ZR420恢复工具", "请选择要恢复的文件：", "开始恢复", "退出",
        "说明：此工具仅用于恢复ZR18/ZR420\n由于读写频（复制）等原因引起的错误，\n可用此工具恢复到对应时间点内的文件存档\n"
        "注：每次操作读频成功后，软件会自动进行存档，\n当遇到写频后，出现异常情况，可用此工具进行恢复！",
        "恢复成功！",
    };
    // A text may be followed by lines of its own (a failed transfer's reason and what to check, the
    // frequencies an empty channel gets, the file and the reason of a failed open or save).
    const auto shown = [&](const QString& text) {
        return std::any_of(texts.begin(), texts.end(), [&](const QString& t) {
            return t == text || t.startsWith(text + "\n") || t.startsWith(text + "\r\n");
        });
    };
    for (const char* text : kept) EXPECT_TRUE(shown(QString::fromUtf8(text))) << text;
    for (const char* failed : {"读取存档出错！\n", "存档出错！\n"}) // each with the file and the reason below
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.startsWith(QString::fromUtf8(failed)); }))
            << failed;
}

} // namespace
} // namespace zr

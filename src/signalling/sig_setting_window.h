// The signalling list window SigSetting: the three slots, enabled in order, each with its type and,
// for MDC-1200 and DTMF, the prompt tone before or after the transmission. The rules are the
// SignallingList's; this window maps its controls to it and stores the rebuilt block on OK.
#pragma once

#include <array>

#include <QWidget>

#include "signalling/signalling_list.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace zr {

class Prompter;
class SigSetting2;
struct Sections;

class SigSetting : public QWidget {
    Q_OBJECT
public:
    // Closed by Advanced: its change went to the detail editor, whose closing is the step.
    bool handedOver() const { return handedOver_; }
    // Reads the count and section of `sections` now and writes them back only on OK or "高级设置";
    // `sections` must outlive the window (the main window's, with the main window as parent).
    // Shown without blocking anything; deletes itself when closed.
    // Its texts are those of `lang`, the interface language when it opens.
    SigSetting(Sections& sections, Prompter& prompter, QWidget* parent = nullptr, Language lang = Language::Chinese);

    // Per slot i = 0..2; object names SigFrame0, SigEnabled0, SigType0, Pre0, Post0 and so on.
    std::array<QGroupBox*, kSignallingSlots> SigFrame;
    std::array<QCheckBox*, kSignallingSlots> SigEnabled;
    std::array<QComboBox*, kSignallingSlots> SigType;
    std::array<QRadioButton*, kSignallingSlots> Pre;
    std::array<QRadioButton*, kSignallingSlots> Post;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    QPushButton* Senior;
    QPushButton* Help;

    const SignallingList& list() const { return list_; }

signals:
    // "高级设置" opened the detail editor (on the block just stored); the list closes itself next.
    void detailEditorOpened(zr::SigSetting2* editor);

public slots:
    void OKButton_Click();
    void Senior_Click();
    void CancelButton_Click();
    void Help_Click();
    void SigEnabled_Click(int i);
    void SigType_Click(int i);

private:
    void storeBlock();
    void showSlots();

    Sections& sections_;
    bool handedOver_ = false;
    Prompter& prompter_;
    Language lang_;
    SignallingList list_;
};

} // namespace zr

// The signalling detail editor SigSetting2: every field of the three records, one slot at a time.
// The rules, lists, limits and defaults are the SignallingDetail's and the field table's; this window
// builds one control per field from that table and maps it to the editor's values.
#pragma once

#include <optional>
#include <utility>

#include <array>

#include <QWidget>

#include "image/sections.h"
#include "signalling/signalling_detail.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace zr {

struct Sections;

class SigSetting2 : public QWidget {
    Q_OBJECT
public:
    // Form_Load: works on a copy of `sections.signalling`; "确定修改" writes the block and a count of 3
    // back. `sections` must outlive the window. Shown without blocking anything; deletes itself when closed.
    explicit SigSetting2(Sections& sections, QWidget* parent = nullptr, Language lang = Language::Chinese);

    QGroupBox* SigFrame;
    QLabel* SignallingTypeLabel;
    QComboBox* SignallingType;
    // The five type frames share one place; only the selected type's is visible.
    QGroupBox* VoidFrame;
    QGroupBox* MDC1200Frame;
    QGroupBox* QCIIFrame;
    QGroupBox* DTMFFrame;
    QGroupBox* PhoneFrame;

    QComboBox *MdcACK, *MdcDOS, *MdcPreTime, *MDCPTTID, *MdcConverReset, *MdcToneReset, *MdcCallType;
    QCheckBox *MdcSideTone, *MdcShort, *MdcDPL, *MdcSQ;
    QLineEdit *MdcID, *MdcGroupID;

    QCheckBox *QciiLED, *QciiDPL, *QciiSQ;
    QComboBox *QciiConverReset, *QciiToneReset, *QciiCallType;
    QComboBox* QciiFormat; // shown, never stored
    QLineEdit *QciiID1, *QciiID2;

    QComboBox *DtmfPreTime, *DtmfPTTID, *DtmfDurTime, *DtmfIntTime;
    QCheckBox *DtmfSideTone, *DtmfShort;
    QLineEdit* DtmfID;

    QComboBox *PhonePreTime, *PhoneDurTime, *PhoneIntTime, *PhoneHoldTime;
    QCheckBox *PhoneSideTone, *PhoneShort, *PhoneOver;
    QLineEdit *PhoneAccCode, *PhoneDeAccCode;

    QPushButton* BackChannel;
    QPushButton* NextChannel;
    QPushButton* YesOK;
    QPushButton* Cancel;

    // The control of a field (a QCheckBox, QComboBox or QLineEdit named as the field).
    QWidget* control(SigField field) const { return controls_[static_cast<int>(field)]; }
    const SignallingDetail& detail() const { return detail_; }
    // Opened by the list's Advanced, which stored the list's choice first: Cancel (or closing without OK)
    // puts the section back as it was before Advanced, so nothing of that visit stays.
    void restoreOnCancel(Bytes section, int count) { before_ = {std::move(section), count}; }
    // Closing without OK: the section as before Advanced. The main window asks this before it records
    // the closing as a step (its event filter sees the close before the window's own handler does).
    void settle();

public slots:
    void BackChannel_Click();
    void NextChannel_Click();
    void SignallingType_Click();
    void YesOK_Click();
    void Cancel_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The key filters of the text boxes (MdcID_KeyPress and the others).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeControl(const FieldSpec& field);
    void ShowCurrentSlot();
    void ShowTypeFrame();
    void showField(SigField field);
    void fieldEdited(SigField field, FieldValue value);
    bool filterKey(SigField field, QLineEdit* edit, QEvent* event);

    Sections& sections_;
    std::optional<std::pair<Bytes, int>> before_;
    bool accepted_ = false;
    Language lang_;
    SignallingDetail detail_;
    QStackedWidget* typeFrames_;
    std::array<QWidget*, kSigFieldCount> controls_{};
};

} // namespace zr

// The report definitions as the report generation dialog edits them, straight in the database:
// TReportFrame over Izvestaji (a navigator and editors of the current report's name and value
// range) and TChannelFrame over Kanali (a navigator and a grid of the current report's channels,
// each naming a recorded value chosen by its name). A change is written when it is posted (the
// apply button, or leaving the row); the channels of a report are written before the cursor
// leaves the report.
#pragma once

#include <QVariant>

#include "dialogs/ConfigGrid.h"

class QLabel;
class QLineEdit;
class QSpinBox;

namespace tarvo {

class TDModule;

class TChannelFrame : public TGridFrame {
    Q_OBJECT
public:
    TChannelFrame(TDModule& dm, QWidget* parent = nullptr);
    void Open();
    void ApplyTexts() override;
    // Shows the channels of a report (a null key: of none).
    void ShowReport(const QVariant& reportId);

    QLabel* Label5;  // above the navigator

protected:
    QString CheckRow(int row) const override;
    void PrimeRow(int row) override;
    bool CanInsert() const override { return !report_.isNull(); }

private:
    TDModule& dm_;
    QVariant report_;
};

class TReportFrame : public TGridFrame {
    Q_OBJECT
public:
    static constexpr int kNameLength = 100;

    TReportFrame(TDModule& dm, QWidget* parent = nullptr);
    // Reads Izvestaji and goes to the report with this key (the first one when it is not found).
    void Open(const QVariant& reportId);
    void ApplyTexts() override;
    // Puts the input focus in the name editor of the current report.
    void Edit() override;

    QLabel* Label3;  // above the navigator
    QLabel* Label6;
    QLineEdit* NazivEdit;
    QLabel* Label7;
    QSpinBox* MaximumEdit;
    QLabel* Label4;
    QSpinBox* MinimumEdit;

protected:
    QString CheckRow(int row) const override;
    QString CheckDelete(int row) const override;
    void PrimeRow(int row) override;

private:
    // The editors show the current row; what the operator types goes into the row at once.
    void ShowRecord();
    void Store(const QString& field, const QVariant& value);

    TDModule& dm_;
    bool showing_ = false;
};

}  // namespace tarvo

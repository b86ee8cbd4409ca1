/*
 * Edits the two thumbnail sizes and the automatic update flag. SetValues loads a copy of the
 * values into the dialog. accept checks each number edit against its range before closing, and
 * Values then holds the result. ApplySettings passes to the given setters only the sizes that
 * differ from the current settings, and stores the update flag.
 */
#include "app/settings_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "app/product.h"

namespace vorlix {

namespace {

// The bounds accept checks against: widths 40 to 400, heights 30 to 300.
constexpr int MIN_WIDTH = 40, MAX_WIDTH = 400;
constexpr int MIN_HEIGHT = 30, MAX_HEIGHT = 300;

QLineEdit* MakeNumberEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    // Digits only, as many as an int can take.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edit));
    edit->setFixedWidth(60);
    return edit;
}

bool IsSame(SIZE32 a, SIZE32 b)
{
    return a.cx == b.cx && a.cy == b.cy;
}

}  // namespace

CSettingsDlg::CSettingsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Settings"));
    m_pLargeWidth = MakeNumberEdit(this);
    m_pLargeHeight = MakeNumberEdit(this);
    m_pSmallWidth = MakeNumberEdit(this);
    m_pSmallHeight = MakeNumberEdit(this);
    m_pAutoCheck = new QCheckBox(QStringLiteral("Check for updates automatically (weekly)"), this);

    auto* group = new QGroupBox(QStringLiteral("Thumbnail Size"), this);
    auto* sizes = new QGridLayout(group);
    sizes->addWidget(new QLabel(QStringLiteral("Grid view (larger):"), group), 0, 0);
    sizes->addWidget(m_pLargeWidth, 0, 1);
    sizes->addWidget(new QLabel(QStringLiteral("X"), group), 0, 2);
    sizes->addWidget(m_pLargeHeight, 0, 3);
    sizes->addWidget(new QLabel(QStringLiteral("List view (smaller):"), group), 1, 0);
    sizes->addWidget(m_pSmallWidth, 1, 1);
    sizes->addWidget(new QLabel(QStringLiteral("X"), group), 1, 2);
    sizes->addWidget(m_pSmallHeight, 1, 3);
    sizes->setColumnStretch(4, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Routed to the override so that OK validates first; Cancel rejects without checking.
    connect(buttons, &QDialogButtonBox::accepted, this, &CSettingsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(m_pAutoCheck);
    layout->addStretch();
    layout->addWidget(buttons);
    resize(360, 245);  // 240x150 dialog units
}

void CSettingsDlg::SetValues(const SETTINGS_VALUES& values)
{
    // Kept whole, so accept overwrites only the fields it reads.
    m_values = values;
    m_pLargeWidth->setText(QString::number(values.m_sizeLarge.cx));
    m_pLargeHeight->setText(QString::number(values.m_sizeLarge.cy));
    m_pSmallWidth->setText(QString::number(values.m_sizeSmall.cx));
    m_pSmallHeight->setText(QString::number(values.m_sizeSmall.cy));
    m_pAutoCheck->setChecked(values.m_bAutoCheckUpdate != 0);
}

void CSettingsDlg::accept()
{
    const struct {
        QLineEdit* m_pEdit;
        int32_t* m_pValue;
        int m_nMin, m_nMax;
    } kFields[] = {
        {m_pSmallWidth, &m_values.m_sizeSmall.cx, MIN_WIDTH, MAX_WIDTH},
        {m_pLargeHeight, &m_values.m_sizeLarge.cy, MIN_HEIGHT, MAX_HEIGHT},
        {m_pLargeWidth, &m_values.m_sizeLarge.cx, MIN_WIDTH, MAX_WIDTH},
        {m_pSmallHeight, &m_values.m_sizeSmall.cy, MIN_HEIGHT, MAX_HEIGHT},
    };
    // Like a data exchange: each field is taken in turn; the values count only once OK closed the dialog.
    for (const auto& field : kFields) {
        bool isNumber = false;
        // Trimmed first, so " 120 " counts as 120.
        const int value = field.m_pEdit->text().trimmed().toInt(&isNumber);
        QString problem;
        // For example, a width of 500 passes the number test but fails the 40 to 400 range. The
        // warning then names that range, the edit gets focus with its text selected, and the
        // dialog stays open. Fields checked before it keep their new values in m_values.
        if (!isNumber)
            problem = QStringLiteral("Please enter an integer.");
        else if (value < field.m_nMin || value > field.m_nMax)
            problem = QStringLiteral("Please enter an integer between %1 and %2.").arg(field.m_nMin).arg(field.m_nMax);
        if (!problem.isEmpty()) {
            QMessageBox::warning(this, QLatin1String(kAppName), problem);
            field.m_pEdit->setFocus();
            field.m_pEdit->selectAll();
            return;
        }
        *field.m_pValue = value;
    }
    // Stored as 1 or 0, and only after every size has passed.
    m_values.m_bAutoCheckUpdate = m_pAutoCheck->isChecked() ? 1 : 0;
    QDialog::accept();
}

void ApplySettings(const SETTINGS_VALUES& values, CAppSettings& settings,
                   const std::function<void(SIZE32)>& setLarge, const std::function<void(SIZE32)>& setSmall)
{
    // Compared with the settings as they are now, so an unchanged size triggers no setter call.
    if (!IsSame(values.m_sizeLarge, settings.m_sizeThumbnailL))
        setLarge(values.m_sizeLarge);
    if (!IsSame(values.m_sizeSmall, settings.m_sizeThumbnailS))
        setSmall(values.m_sizeSmall);
    // The sizes are not written here; only the update flag is stored.
    settings.m_bAutoCheckUpdate = values.m_bAutoCheckUpdate;
}

}  // namespace vorlix

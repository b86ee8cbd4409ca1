// "Settings": the two thumbnail sizes and the automatic update check.
#pragma once

#include <QDialog>
#include <functional>

#include "ui/common/app_settings.h"

class QCheckBox;
class QLineEdit;

namespace vorlix {

struct SETTINGS_VALUES {
    SIZE32 m_sizeLarge;  // grid view
    SIZE32 m_sizeSmall;  // list view
    int32_t m_bAutoCheckUpdate;
};

class CSettingsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSettingsDlg(QWidget* parent);

    void SetValues(const SETTINGS_VALUES& values);
    // What OK took from the fields.
    const SETTINGS_VALUES& Values() const { return m_values; }

    QLineEdit* LargeWidth() const { return m_pLargeWidth; }
    QLineEdit* LargeHeight() const { return m_pLargeHeight; }
    QLineEdit* SmallWidth() const { return m_pSmallWidth; }
    QLineEdit* SmallHeight() const { return m_pSmallHeight; }
    QCheckBox* AutoCheck() const { return m_pAutoCheck; }

    // Takes the fields in their exchange order; the first bad one keeps the dialog open.
    void accept() override;

private:
    QLineEdit* m_pLargeWidth;
    QLineEdit* m_pLargeHeight;
    QLineEdit* m_pSmallWidth;
    QLineEdit* m_pSmallHeight;
    QCheckBox* m_pAutoCheck;
    SETTINGS_VALUES m_values{};
};

// Hands only the sizes that differ from `settings` to their setters, and
// takes the update check flag.
void ApplySettings(const SETTINGS_VALUES& values, CAppSettings& settings,
                   const std::function<void(SIZE32)>& setLarge, const std::function<void(SIZE32)>& setSmall);

}  // namespace vorlix

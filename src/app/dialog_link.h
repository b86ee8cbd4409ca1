// The hyperlinks of the About and update dialogs, set up alike.
#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace vorlix {

class CHyperLink;

// Text in `font`, underlined under the mouse, on the dialog's face, as wide as
// its text. An empty `url` leaves the click to the owner.
CHyperLink* MakeDialogLink(QWidget* parent, const QString& text, const QString& url, const QFont& font);

}  // namespace vorlix

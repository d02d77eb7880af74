// The import and export wizards and the conversions of other termbases as
// the termbase window's commands.
#pragma once

class CTermBaseView;

// Gives the view's Import Wizard and Export Wizard commands their wizards,
// and the Legacy conversion and backup import commands their converters.
void InstallExchangeWizards(CTermBaseView& view);

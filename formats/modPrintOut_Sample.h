#pragma once

#include "formats/formatcodes.h"

#include <QString>

// The sample printouts of the result sheets: each opens its sheet's report
// with the hospital's name or address and every other value empty, and
// previews it (the stool analysis sheet goes straight to the printer).
namespace formats::modPrintOut_Sample {

void PrintSampleAPTT();
void PrintSampleCrossmatch();
void PrintSampleFlowCytometry();
void PrintSampleHLAScreening();
void PrintSampleHLASpecific();
void PrintSampleCultureSensitivity();
void PrintSampleHistopath();
void PrintSampleUrinalysis();
void PrintSampleWidal();
void PrintSampleStoneAnalysis();
void PrintSampleStoolExam();
void PrintSamplePapsmear();
void PrintSamplePreFormatted();
void PrintSampleLupus();
void PrintSampleWithNormalValues();
void PrintSampleFecalysis();
void PrintSampleWithCutOff();
void PrintSampleShortFormWithRemark();
void PrintSampleWithInterpretation();
void PrintSampleSemenAnalysis();

// The sample of a sheet: the procedure above that prints it.
void PrintSample(ResultSheet sheet);

// The sample of a format's pair: its sheet's sample; "No printout available
// for this result." (title "No Print-Out") when the pair has none to show;
// nothing at all for the pairs that print nothing. The codes are taken as
// they stand.
void ShowSample(const QString &formType, const QString &valueType);

} // namespace formats::modPrintOut_Sample

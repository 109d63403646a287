# The tests that take longest, with their seconds as measured on a 15-core
# machine (ctest -j22): ctest starts the costliest first. A parameterised
# case is named as ctest lists it, its value and all.
foreach(entry IN ITEMS
    "Package.DebianPackageHoldsTheApplicationAndPassesItsCheckers=6.6"
    "UndoHistory.TwoThousandWholePageStepsStayWithinTheBytesDroppingTheOldest=6.2"
    "Web.PageRunsBothProgramsAndKeepsTheirFiles=4.7"
    "Owners/DesktopClipboardOwner.KalmothWithNothingToPasteOrASilentOwnerChangesNothing/SilentOwner  # GetParam() = SilentOwner=3.9"
    "Owners/DesktopClipboardOwner.RondelyWithNothingToPasteOrASilentOwnerTypesNothing/SilentOwner  # GetParam() = SilentOwner=3.9"
    "DesktopClipboard.KalmothCopiesTheDrawingAreaOrItsCutPixelForPixel=3.7"
    "EditorPrintoutToPdf.TwoPicturesRunOverThePagesOfLetterAndA4=3.5"
    "DesktopClipboard.RondelyCopiesMarkedOrAllLinesAsUtf8=3.3"
    "CommandKeysTest.CtrlCOrCtrlBreakStopsACommand=3.2"
    "EditHistory.WholeBufferLoadsStayWithin64MegabytesDroppingTheOldest=2.7"
    "PdfOutput.ALineFeedEndingAtThePagesEndStartsNoPage=2.6"
    "DesktopClipboard.KalmothPastesAtThePenAsEgapngMapsItAsOneUndoStep=2.4"
    "SdlWindow.TypedKeysArriveAsPcKeyStrings=2.3")
  # The seconds follow the last "=" (a case's name has one of its own).
  string(FIND "${entry}" "=" at REVERSE)
  string(SUBSTRING "${entry}" 0 ${at} name)
  math(EXPR after "${at} + 1")
  string(SUBSTRING "${entry}" ${after} -1 seconds)
  set_tests_properties("${name}" PROPERTIES COST ${seconds})
endforeach()

# The tests that take longest, with their seconds as measured on a 15-core
# machine (ctest -j15): ctest starts the costliest first.
foreach(entry IN ITEMS
    "SdlWindow.MouseEventsNameThePixelUnderThePointer=10.9"
    "Web.PageRunsBothProgramsAndKeepsTheirFiles=7.2"
    "DesktopClipboard.KalmothWithNothingToPasteOrASilentOwnerChangesNothing=7.1"
    "DesktopClipboard.RondelyWithNothingToPasteOrASilentOwnerTypesNothing=7.0"
    "UndoHistory.TwoThousandWholePageStepsStayWithinTheBytesDroppingTheOldest=5.0"
    "Package.DebianPackageHoldsTheApplicationAndPassesItsCheckers=4.9"
    "SettingsPlaces.InAWindowTheCurrentFoldersFileElseTheXdgFolders=4.5"
    "DesktopClipboard.KalmothCopiesTheDrawingAreaOrItsCutPixelForPixel=4.3"
    "CommandKeysTest.KeysAnswerACommandThatReads=4.3"
    "DesktopClipboard.RondelyCopiesMarkedOrAllLinesAsUtf8=3.8"
    "EditHistory.WholeBufferLoadsStayWithin64MegabytesDroppingTheOldest=3.2"
    "CommandKeysTest.CtrlCOrCtrlBreakStopsACommand=3.1"
    "DesktopClipboard.KalmothPastesAtThePenAsEgapngMapsItAsOneUndoStep=3.0"
    "EditorPrintoutToPdf.TwoPicturesRunOverThePagesOfLetterAndA4=2.9"
    "DesktopClipboard.RondelyTypesPastedTextInCodePage437=2.9")
  string(REPLACE "=" ";" pair "${entry}")
  list(GET pair 0 name)
  list(GET pair 1 seconds)
  set_tests_properties("${name}" PROPERTIES COST ${seconds})
endforeach()

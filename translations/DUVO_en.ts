<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>ActionDlg</name>
    <message>
        <source>Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Analysis</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ActionLayout</name>
    <message>
        <source>Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finished</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entry kind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Board</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parent entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+O, Ctrl+Enter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+O</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+C, Esc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+C</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BackupFacts</name>
    <message>
        <source>boards not counted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 board</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 boards</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BoardHistory</name>
    <message>
        <source>Game</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Origin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tested last</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Faults</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>finished</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>linked to number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>caption</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Chart</name>
    <message>
        <source>Nothing to show</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DUVO</name>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Makers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Games</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Locations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O&amp;rigins</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Back up now…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Re&amp;store from backup…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ex&amp;port boards as CSV…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Import boards from CSV…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;PCB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PCB &amp;list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Statistics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Recently removed…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Default values</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PCB &amp;Faults</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PCB &amp;States</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PCB &amp;Types</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit DUVO ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back up now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DUVO collections (*.db);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The collection file is damaged: %1

No backup was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backing up the collection…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup written: %1 (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup could not be written: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore from backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 can&apos;t be restored: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace the collection with %1, the backup of %2 (%3) ?

The current file is kept in the backups folder as DUVO-before-restore-….db.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DUVOLayout</name>
    <message>
        <source>DUVO 1.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Main menu</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EditUndo</name>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The change could not be undone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>board</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GameDlg</name>
    <message>
        <source>Maker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Game name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GamesLayout</name>
    <message>
        <source>Games list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Games</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GuiMain</name>
    <message>
        <source>DUVO is already running with this collection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DUVO seems to be running with this collection on %1 since %2. Open it all the same ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup could not be restored: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The collection is now the backup of %1 (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> The previous one is kept as %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HistoryDlg</name>
    <message>
        <source>History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>board</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No change to this board is recorded yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The change could not be undone.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HistoryLayout</name>
    <message>
        <source>History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Undo this change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo this change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HomeView</name>
    <message>
        <source>Find a board</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A tag, a game, a word of the repair log… (Ctrl+F)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Find a board</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Game</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Since</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On the &amp;bench</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Recently changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Counts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welcome to DUVO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The collection has no boards yet. Add your first board, bring the boards of a spreadsheet saved as CSV, or open the PCB list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add a board</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Import boards from CSV…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open the PCB list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The collection could not be read: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On the &amp;bench: no action waiting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On the &amp;bench: %1 with an action not finished</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 board</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 boards</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 board in all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 boards in all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No state</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opens the PCB list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opens the PCB list of the boards in this state</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 board never tested</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 boards never tested</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On the bench</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recently changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The boards on the bench and the counts show once the repair logs are indexed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On the &amp;bench: reading…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading the collection…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImportDlg</name>
    <message>
        <source>semicolons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tabs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>commas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day first</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Month first</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Row</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Game</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Origin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tested last</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First analysis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Why</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2, separated by %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 row</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 rows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(none)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 board to import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 boards to import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, 1 with cells left empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, %1 with cells left empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; 1 row cannot be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; %1 rows cannot be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; dates read month first (MM/DD/YYYY)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not imported: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create %1 that are not in DUVO yet ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The boards could not be imported; nothing was stored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 board imported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 boards imported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import boards from CSV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV files (*.csv *.txt);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This file is too large to be a list of boards.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be read.

%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file can&apos;t be imported: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file holds no rows.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImportLayout</name>
    <message>
        <source>Import boards</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First row holds the column names</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Columns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Game</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Origin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tested last</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First analysis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First 20 rows as they will be stored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rows refused and cells left empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LabelPreviewDlg</name>
    <message>
        <source>All %1 listed boards</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Labels as printed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 label</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 labels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 sheet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 sheets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 roll label</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 roll labels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 on %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print labels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as PDF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Labels.pdf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be written.

%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LabelPreviewLayout</name>
    <message>
        <source>Labels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Sheet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sheet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;tart at label</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start at label</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as P&amp;DF…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LabelsDlg</name>
    <message>
        <source>Label</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete record</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocationLayout</name>
    <message>
        <source>Location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+O, Ctrl+Enter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+O</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+C, Esc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+C</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocationsDlg</name>
    <message>
        <source>location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Label</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete location ?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocationsLayout</name>
    <message>
        <source>Locations list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Locations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MakerDlg</name>
    <message>
        <source>NAME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MakersLayout</name>
    <message>
        <source>Makers list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Makers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OriginLayout</name>
    <message>
        <source>Origin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+O, Ctrl+Enter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+O</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+C, Esc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+C</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OriginsDlg</name>
    <message>
        <source>origin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Origin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New origin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit origin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete origin ?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OriginsLayout</name>
    <message>
        <source>Origins list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Origins</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PcbColumns</name>
    <message>
        <source>Game</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tested last</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Faults</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Origin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log entries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last entry</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PcbDlg</name>
    <message>
        <source>game</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>origin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Analysis &amp; Actions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add analysis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link an action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The repair log could not be changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New PCB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit PCB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The new board could not be stored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The board could not be changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to create an initial analysis ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Analysis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Action, finished</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, with pictures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This entry is no longer in the database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete entry ?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PcbFaultsLayout</name>
    <message>
        <source>PCB Fault</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PCB faults</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PcbLayout</name>
    <message>
        <source>Pcb</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Game</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+O, Ctrl+Enter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+O</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+C, Esc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fault(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Origin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tested last</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Board</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stored faults</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repair sheet…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Analysis &amp; Actions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;History…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PcbStateDlg</name>
    <message>
        <source>No colour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Label</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit row</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PcbStatesLayout</name>
    <message>
        <source>PCB State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PCB states</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PcbStatesModel</name>
    <message>
        <source>Label</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The state could not be saved.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PcbTypesLayout</name>
    <message>
        <source>PCB Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PCB types</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PcbsDlg</name>
    <message>
        <source>No boards yet — New… adds one, File, Import boards from CSV… brings a spreadsheet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo removal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print labels…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fault(s): %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 board</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 boards</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 boards</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>. The logs could not be searched: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Searching the repair logs…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log, %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This was put back already.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The board could not be put back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the boards to label in the list first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete PCB ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The board could not be deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo removal of %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PcbsLayout</name>
    <message>
        <source>Pcbs list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search boards and repair logs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print list…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print labels…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pcbs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fault(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Boards listed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PictureStrip</name>
    <message>
        <source>Pictures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add pictures…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pictures being added</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%v of %m</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit caption</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add pictures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pictures (*.jpg *.jpeg *.png *.webp *.JPG *.JPEG *.PNG *.WEBP);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pasted picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no picture on the clipboard.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the board was removed meanwhile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the entry was removed meanwhile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: it could not be stored (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This picture was not added:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These pictures were not added:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The caption could not be changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove picture ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture could not be removed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PictureViewer</name>
    <message>
        <source>Picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This picture could not be read from the database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This picture is no longer in the database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This picture could not be shown.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 · %3 × %4 pixels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fitted, %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Picture %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 picture (*.%2);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture could not be saved as %1.

%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PrintPreview</name>
    <message>
        <source>&amp;Print…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save as PDF…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The preview shows the first %1 of the %2 pages; printing and saving as PDF give every page.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QPrintPreviewDialog</name>
    <message>
        <source>Print</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordList</name>
    <message>
        <source>The new %1 could not be stored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 could not be changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 could not be deleted.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RemovedDlg</name>
    <message>
        <source>Restore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This was put back already.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It could not be restored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Let go of everything removed, with its pictures, for good ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The list could not be emptied.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RemovedLayout</name>
    <message>
        <source>Recently removed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RemovedModel</name>
    <message>
        <source>Board</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Picture</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StartUp</name>
    <message>
        <source>The collection file has a journal beside it, which will be played back into it, and the two could not be copied first: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>

Open it all the same ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The collection file could not be brought up to date: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This collection contains triggers that run on every change: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This collection contains views: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backing up the collection before it is brought up to date…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The collection could not be backed up before it is brought up to date: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The collection file is damaged: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>

It had a journal beside it, which was played back into it. Restore the file as it was before, %1 (without the journal) ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>

There is no sound backup to restore.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>

Restore the newest sound backup, %1 ?

It is the backup of %2 (%3).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The automatic backup could not be written: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Indexing the repair logs…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StatisticsDlg</name>
    <message>
        <source>Boards per state</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Boards per fault</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repairs per month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Untested the longest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export as PNG…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export as PDF…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (could not be read)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The figures could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No boards yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Boards</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No faults are defined (Options, Default values).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No repair-log entries in these two years</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log entries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (1 board never tested)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2 boards never tested)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No board has a test date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(no game)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Days since the last test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export as PNG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG images (*.png)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture could not be written to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export as PDF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be written to %1.

%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Boards brought back to working</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No board brought back to working in these two years</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StatisticsLayout</name>
    <message>
        <source>Statistics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Charts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kit::ColorPusher</name>
    <message>
        <source>Colour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No colour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kit::DropList</name>
    <message>
        <source>There is no %1 &quot;%2&quot; in the list. Choose one of the list&apos;s entries, or empty the field.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kit::Prompts</name>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The record was removed meanwhile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This record was changed meanwhile. Overwrite the changes ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The list could not be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The makers, games, types, states, locations and origins could not be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The record could not be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The board could not be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The entry could not be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The boards could not be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The boards for the labels could not be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The makers could not be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The figures could not be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is the collection file itself; it can&apos;t be replaced. Choose another name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The board was removed meanwhile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The entry this action is linked to was removed meanwhile.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kit::SqlTableModel</name>
    <message>
        <source>Can&apos;t insert record.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t update record.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t delete record.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>

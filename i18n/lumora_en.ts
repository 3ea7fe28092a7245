<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>MainWindow</name>
    <message>
        <source>HelpFile</source>
        <translation>manual_eng.pdf</translation>
    </message>
</context>
<context>
    <name>Sharing</name>
    <message numerus="yes">
        <source>Sharing on port %1: %n browser(s) connected</source>
        <translation>
            <numerusform>Sharing on port %1: %n browser connected</numerusform>
            <numerusform>Sharing on port %1: %n browsers connected</numerusform>
        </translation>
    </message>
</context>
</TS>

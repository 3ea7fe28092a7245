<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>FileOpenUtility</name>
    <message>
        <source>File %1 been modified. 
Do you want to save it?</source>
        <translatorcomment>Corrects the source text, which stays as it is: the other catalogues are keyed on it.</translatorcomment>
        <translation>File %1 has been modified.
Do you want to save it?</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>HelpFile</source>
        <translation>manual_eng.pdf</translation>
    </message>
    <message>
        <source>Could not print document. Please check whether the printer is accessable.</source>
        <translatorcomment>Corrects the source text, which stays as it is: the other catalogues are keyed on it.</translatorcomment>
        <translation>Could not print document. Please check whether the printer is accessible.</translation>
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

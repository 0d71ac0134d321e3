<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>Action</name>
    <message>
        <location filename="../app/ui/action.cpp" line="17"/>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ActionDialog</name>
    <message>
        <location filename="../app/ui/action.ui" line="6"/>
        <location filename="../app/ui/action.ui" line="37"/>
        <location filename="../app/ui/action.ui" line="66"/>
        <source>Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/action.ui" line="45"/>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/action.ui" line="59"/>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Macro</name>
    <message>
        <location filename="../app/ui/macro.cpp" line="58"/>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/macro.cpp" line="81"/>
        <source>Record started. Press F12 to finish. [ </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/macro.cpp" line="82"/>
        <source> seconds left ]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/macro.cpp" line="87"/>
        <source>Successfully recorded</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MacroDialog</name>
    <message>
        <location filename="../app/ui/macro.ui" line="6"/>
        <location filename="../app/ui/macro.ui" line="51"/>
        <source>Record macro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/macro.ui" line="57"/>
        <source>Start record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/macro.ui" line="62"/>
        <source>Record with delay data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/macro.ui" line="67"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;&lt;br/&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/macro.ui" line="81"/>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainDialog</name>
    <message>
        <location filename="../app/ui/tavo.ui" line="6"/>
        <source>Velkor Software</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="137"/>
        <source>Страница</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="158"/>
        <source>Restore data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="172"/>
        <source>Save data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="182"/>
        <source>Tab 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="212"/>
        <source>Tab 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="273"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Create new macro&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="274"/>
        <source>Add macro </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="283"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Delete macro&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="284"/>
        <source>Delete </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="292"/>
        <location filename="../app/ui/tavo.ui" line="313"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Record macro&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="293"/>
        <source>Record </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="301"/>
        <source>Macros list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="307"/>
        <source>Macros data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="314"/>
        <source>Script </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="327"/>
        <location filename="../app/ui/tavo.ui" line="384"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Configure profiles / button setups&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="334"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Create macro&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="343"/>
        <source>Settings </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="355"/>
        <source>Profile:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="361"/>
        <source>Device:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="366"/>
        <source>Buttons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="372"/>
        <source>Macros</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="379"/>
        <source>Main</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="398"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Go to site&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Script</name>
    <message>
        <location filename="../app/ui/script.cpp" line="62"/>
        <source>Mouse script example</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/script.cpp" line="63"/>
        <source>Keyboard script example</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/script.cpp" line="64"/>
        <source>OS script example</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/script.cpp" line="87"/>
        <source>Script execution error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/script.cpp" line="89"/>
        <source>Script ok! Execution time(ms): </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScriptDialog</name>
    <message>
        <location filename="../app/ui/script.ui" line="6"/>
        <location filename="../app/ui/script.ui" line="68"/>
        <source>Python script</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/script.ui" line="73"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:400;&quot;&gt;Preset&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/script.ui" line="84"/>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/script.ui" line="101"/>
        <source>Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/script.ui" line="107"/>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/script.ui" line="112"/>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <location filename="../app/ui/settings.cpp" line="52"/>
        <source>Enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/settings.cpp" line="52"/>
        <source>Disabled</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <location filename="../app/ui/settings.ui" line="6"/>
        <location filename="../app/ui/settings.ui" line="38"/>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="45"/>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="58"/>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="63"/>
        <source>Software version:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="68"/>
        <source>1.5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="72"/>
        <source>Language:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="108"/>
        <source>Русский</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="109"/>
        <source>English</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="113"/>
        <source>Autostart:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="135"/>
        <source>Disabled</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Tavo</name>
    <message>
        <location filename="../app/ui/tavo.cpp" line="118"/>
        <source>Hint!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="119"/>
        <source>To autostart the program, please set option 
in the settings. To apply modified settings, 
minimize the program to tray by clicking on the cross.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/tavo_tray.cpp" line="19"/>
        <source>&amp;Quit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TextDialog</name>
    <message>
        <location filename="../app/ui/text.ui" line="6"/>
        <source>Copy text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/text.ui" line="39"/>
        <source>Copy Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/text.ui" line="47"/>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/ui/text.ui" line="62"/>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillet::macro_text</name>
    <message>
        <location filename="../app/macro_text/macro_line_text.cpp" line="93"/>
        <source>Release, </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/macro_text/macro_line_text.cpp" line="95"/>
        <source>Scroll, </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/macro_text/macro_line_text.cpp" line="97"/>
        <source>Press, </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/macro_text/macro_line_text.cpp" line="124"/>
        <source>scancode </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/macro_text/macro_line_text.cpp" line="130"/>
        <source>Delay, </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/macro_text/macro_line_text.cpp" line="130"/>
        <source>ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../app/macro_text/macro_line_text.cpp" line="135"/>
        <source>Unknown step, </source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>

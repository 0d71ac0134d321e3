<?xml version='1.0' encoding='utf-8'?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Action</name>
    <message>
        <location filename="../app/ui/action.cpp" line="18" />
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ActionDialog</name>
    <message>
        <location filename="../app/ui/action.ui" line="6" />
        <location filename="../app/ui/action.ui" line="37" />
        <location filename="../app/ui/action.ui" line="66" />
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message>
        <location filename="../app/ui/action.ui" line="45" />
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <location filename="../app/ui/action.ui" line="59" />
        <source>No</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>BackupController</name>
    <message>
        <location filename="../app/controllers/backup_controller.cpp" line="1" />
        <source>The file %1 exists already; a backup never replaces a file.</source>
        <translation>The file %1 exists already; a backup never replaces a file.</translation>
    </message>
    <message>
        <location filename="../app/controllers/backup_controller.cpp" line="1" />
        <source>The folder %1 does not exist.</source>
        <translation>The folder %1 does not exist.</translation>
    </message>
    <message>
        <location filename="../app/controllers/backup_controller.cpp" line="1" />
        <source>The file %1 does not exist.</source>
        <translation>The file %1 does not exist.</translation>
    </message>
    <message>
        <location filename="../app/controllers/backup_controller.cpp" line="1" />
        <source>No permission: %1 cannot be written or read.</source>
        <translation>No permission: %1 cannot be written or read.</translation>
    </message>
    <message>
        <location filename="../app/controllers/backup_controller.cpp" line="1" />
        <source>No room on the disk of %1.</source>
        <translation>No room on the disk of %1.</translation>
    </message>
    <message>
        <location filename="../app/controllers/backup_controller.cpp" line="1" />
        <source>%1 is not a regular file.</source>
        <translation>%1 is not a regular file.</translation>
    </message>
    <message>
        <location filename="../app/controllers/backup_controller.cpp" line="1" />
        <source>%1 is empty.</source>
        <translation>%1 is empty.</translation>
    </message>
    <message>
        <location filename="../app/controllers/backup_controller.cpp" line="1" />
        <source>%1 is not a database, or a damaged one.</source>
        <translation>%1 is not a database, or a damaged one.</translation>
    </message>
    <message>
        <location filename="../app/controllers/backup_controller.cpp" line="1" />
        <source>%1 fails SQLite&apos;s integrity check: it is damaged.</source>
        <translation>%1 fails SQLite&apos;s integrity check: it is damaged.</translation>
    </message>
    <message>
        <location filename="../app/controllers/backup_controller.cpp" line="1" />
        <source>%1 holds neither profiles nor macros.</source>
        <translation>%1 holds neither profiles nor macros.</translation>
    </message>
    <message>
        <location filename="../app/controllers/backup_controller.cpp" line="1" />
        <source>%1 holds the table &quot;%2&quot;, which quillet does not make.</source>
        <translation>%1 holds the table &quot;%2&quot;, which quillet does not make.</translation>
    </message>
    <message>
        <location filename="../app/controllers/backup_controller.cpp" line="1" />
        <source>In %1 the table &quot;%2&quot; has other columns than quillet makes.</source>
        <translation>In %1 the table &quot;%2&quot; has other columns than quillet makes.</translation>
    </message>
    <message>
        <location filename="../app/controllers/backup_controller.cpp" line="1" />
        <source>%1 holds the view &quot;%2&quot;, which quillet does not make.</source>
        <translation>%1 holds the view &quot;%2&quot;, which quillet does not make.</translation>
    </message>
    <message>
        <location filename="../app/controllers/backup_controller.cpp" line="1" />
        <source>%1 holds the trigger &quot;%2&quot;, which would run by itself.</source>
        <translation>%1 holds the trigger &quot;%2&quot;, which would run by itself.</translation>
    </message>
    <message>
        <location filename="../app/controllers/backup_controller.cpp" line="1" />
        <source>The database %1 could not be replaced or opened again.</source>
        <translation>The database %1 could not be replaced or opened again.</translation>
    </message>
    <message>
        <location filename="../app/controllers/backup_controller.cpp" line="1" />
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <location filename="../app/controllers/backup_controller.cpp" line="1" />
        <source>Another program replaced the database %1; choose first which configuration to keep.</source>
        <translation>Another program replaced the database %1; choose first which configuration to keep.</translation>
    </message>
</context>
<context>
    <name>BindingsController</name>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="33" />
        <source>Default behavior</source>
        <translation>Default behavior</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="35" />
        <source>Left button</source>
        <translation>Left button</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="37" />
        <source>Right button</source>
        <translation>Right button</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="39" />
        <source>Middle button</source>
        <translation>Middle button</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="41" />
        <source>Forward</source>
        <translation>Forward</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="43" />
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="45" />
        <source>Run application</source>
        <translation>Run application</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="47" />
        <source>Open folder</source>
        <translation>Open folder</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="49" />
        <source>Macro</source>
        <translation>Macro</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="51" />
        <source>Paste text</source>
        <translation>Paste text</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="72" />
        <source>Keyboard shortcut</source>
        <translation>Keyboard shortcut</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="74" />
        <source>Shift while held: profile P</source>
        <translation>Shift while held: profile P</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="76" />
        <source>Switch to profile P</source>
        <translation>Switch to profile P</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="78" />
        <source>Pause bindings</source>
        <translation>Pause bindings</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="86" />
        <source>Click</source>
        <translation>Click</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="88" />
        <source>Hold</source>
        <translation>Hold</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="90" />
        <source>Double click</source>
        <translation>Double click</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="108" />
        <source>Shortcut %1</source>
        <translation>Shortcut %1</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="117" />
        <source>Shift while held: %1</source>
        <translation>Shift while held: %1</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="118" />
        <source>Switch to profile %1</source>
        <translation>Switch to profile %1</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="144" />
        <source>Double</source>
        <translation>Double</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="146" />
        <source>Hold</source>
        <comment>gesture button</comment>
        <translation>Hold</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="150" />
        <source>A wheel notch acts at once: it is never held or double-clicked.</source>
        <translation>A wheel notch acts at once: it is never held or double-clicked.</translation>
    </message>
</context>
<context>
    <name>ButtonsPage</name>
    <message>
        <location filename="../app/ui/buttons_page.cpp" line="136" />
        <source>Select software</source>
        <translation>Select software</translation>
    </message>
    <message>
        <location filename="../app/ui/buttons_page.cpp" line="143" />
        <source>Open Directory</source>
        <translation>Open Directory</translation>
    </message>
    <message>
        <location filename="../app/ui/buttons_page.cpp" line="149" />
        <source>Macros list empty</source>
        <translation>Macros list empty</translation>
    </message>
    <message>
        <location filename="../app/ui/buttons_page.cpp" line="149" />
        <source>Add macro first!</source>
        <translation>Add macro first!</translation>
    </message>
    <message>
        <location filename="../app/ui/buttons_page.cpp" line="222" />
        <source>No other profile</source>
        <translation>No other profile</translation>
    </message>
    <message>
        <location filename="../app/ui/buttons_page.cpp" line="223" />
        <source>Add another profile first: this action names a profile other than the shown one.</source>
        <translation>Add another profile first: this action names a profile other than the shown one.</translation>
    </message>
</context>
<context>
    <name>Macro</name>
    <message>
        <location filename="../app/ui/macro.cpp" line="51" />
        <source>Done</source>
        <translation>Done</translation>
    </message>
    <message>
        <location filename="../app/ui/macro.cpp" line="74" />
        <source>Record started. Press F12 to finish. [ </source>
        <translation>Record started. Press F12 to finish. [ </translation>
    </message>
    <message>
        <location filename="../app/ui/macro.cpp" line="75" />
        <source> seconds left ]</source>
        <translation> seconds left ]</translation>
    </message>
    <message>
        <location filename="../app/ui/macro.cpp" line="80" />
        <source>Successfully recorded</source>
        <translation>Successfully recorded</translation>
    </message>
</context>
<context>
    <name>MacroDialog</name>
    <message>
        <location filename="../app/ui/macro.ui" line="6" />
        <location filename="../app/ui/macro.ui" line="51" />
        <source>Record macro</source>
        <translation>Record macro</translation>
    </message>
    <message>
        <location filename="../app/ui/macro.ui" line="57" />
        <source>Start record</source>
        <translation>Start record</translation>
    </message>
    <message>
        <location filename="../app/ui/macro.ui" line="62" />
        <source>Record with delay data</source>
        <translation>Record with delay data</translation>
    </message>
    <message>
        <location filename="../app/ui/macro.ui" line="67" />
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align="center"&gt;&lt;br/&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align="center"&gt;&lt;br/&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../app/ui/macro.ui" line="82" />
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>MacrosController</name>
    <message>
        <location filename="../app/controllers/macros_controller.cpp" line="76" />
        <source>%1 in %2</source>
        <translation>%1 in %2</translation>
    </message>
    <message>
        <location filename="../app/controllers/macros_controller.cpp" line="78" />
        <source>Buttons that play it: %1. They go back to their default behavior.</source>
        <translation>Buttons that play it: %1. They go back to their default behavior.</translation>
    </message>
</context>
<context>
    <name>MacrosPage</name>
    <message>
        <location filename="../app/ui/macros_page.cpp" line="101" />
        <source>Create macro</source>
        <translation>Create macro</translation>
    </message>
    <message>
        <location filename="../app/ui/macros_page.cpp" line="107" />
        <source>Ignore add operation</source>
        <translation>Ignore add operation</translation>
    </message>
    <message>
        <location filename="../app/ui/macros_page.cpp" line="107" />
        <source>Macro name exists!</source>
        <translation>Macro name exists!</translation>
    </message>
    <message>
        <location filename="../app/ui/macros_page.cpp" line="119" />
        <location filename="../app/ui/macros_page.cpp" line="126" />
        <source>Confirm action!</source>
        <translation>Confirm action!</translation>
    </message>
    <message>
        <location filename="../app/ui/macros_page.cpp" line="119" />
        <source>Delete macro </source>
        <translation>Delete macro </translation>
    </message>
    <message>
        <location filename="../app/ui/macros_page.cpp" line="126" />
        <source>Replace existing data ?</source>
        <translation>Replace existing data ?</translation>
    </message>
    <message>
        <location filename="../app/ui/macros_page.cpp" line="1" />
        <source>This engine cannot play a macro once.</source>
        <translation>This engine cannot play a macro once.</translation>
    </message>
    <message>
        <location filename="../app/ui/macros_page.cpp" line="1" />
        <source>Plays in %1 s into the window in front</source>
        <translation>Plays in %1 s into the window in front</translation>
    </message>
    <message>
        <location filename="../app/ui/macros_page.cpp" line="1" />
        <source>Playing...</source>
        <translation>Playing...</translation>
    </message>
    <message>
        <location filename="../app/ui/macros_page.cpp" line="1" />
        <source>The engine cannot play a macro now.</source>
        <translation>The engine cannot play a macro now.</translation>
    </message>
    <message>
        <location filename="../app/ui/macros_page.cpp" line="1" />
        <source>Played once.</source>
        <translation>Played once.</translation>
    </message>
    <message>
        <location filename="../app/ui/macros_page.cpp" line="1" />
        <source>Stopped before its end.</source>
        <translation>Stopped before its end.</translation>
    </message>
    <message>
        <location filename="../app/ui/macros_page.cpp" line="1" />
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
</context>
<context>
    <name>MainDialog</name>
    <message>
        <location filename="../app/ui/tavo.ui" line="6" />
        <source>Velkor Software</source>
        <translation>Velkor Software</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="138" />
        <source>Страница</source>
        <translation>Page</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="159" />
        <source>Restore data</source>
        <translation>Restore data</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="173" />
        <source>Save data</source>
        <translation>Save data</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="183" />
        <source>Tab 1</source>
        <translation>Tab 1</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="213" />
        <source>Tab 2</source>
        <translation>Tab 2</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="274" />
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Create new macro&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Create new macro&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="275" />
        <source>Add macro </source>
        <translation>Add macro </translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="284" />
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Delete macro&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Delete macro&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="285" />
        <source>Delete </source>
        <translation>Delete </translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="293" />
        <location filename="../app/ui/tavo.ui" line="314" />
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Record macro&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Record macro&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="294" />
        <source>Record </source>
        <translation>Record </translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="302" />
        <source>Macros list</source>
        <translation>Macros list</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="308" />
        <source>Macros data</source>
        <translation>Macros data</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="315" />
        <source>Script </source>
        <translation>Script </translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="328" />
        <location filename="../app/ui/tavo.ui" line="385" />
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Configure profiles / button setups&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Configure profiles / button setups&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="335" />
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Create macro&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Create macro&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="344" />
        <source>Settings </source>
        <translation>Settings </translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="356" />
        <source>Profile:</source>
        <translation>Profile:</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="362" />
        <source>Device:</source>
        <translation>Device:</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="367" />
        <source>Buttons</source>
        <translation>Buttons</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="373" />
        <source>Macros</source>
        <translation>Macros</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="380" />
        <source>Main</source>
        <translation>Main</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="399" />
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Go to site&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Go to site&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="1" />
        <source>Move the selected step up</source>
        <translation>Move the selected step up</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="1" />
        <source>Up</source>
        <translation>Up</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="1" />
        <source>Move the selected step down</source>
        <translation>Move the selected step down</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="1" />
        <source>Down</source>
        <translation>Down</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="1" />
        <source>Delete the selected step</source>
        <translation>Delete the selected step</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="1" />
        <source>Delete step</source>
        <translation>Delete step</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="1" />
        <source>The length of the selected pause</source>
        <translation>The length of the selected pause</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="1" />
        <source>Pause </source>
        <translation>Pause </translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="1" />
        <source> ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="1" />
        <source>Play the macro once into the window in front, after a countdown</source>
        <translation>Play the macro once into the window in front, after a countdown</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="1" />
        <source>Play once</source>
        <translation>Play once</translation>
    </message>
</context>
<context>
    <name>Profile</name>
    <message>
        <location filename="../app/ui/profile.cpp" line="24" />
        <source>Profile name</source>
        <translation>Profile name</translation>
    </message>
    <message>
        <location filename="../app/ui/profile.cpp" line="33" />
        <location filename="../app/ui/profile.cpp" line="34" />
        <source>Edit profile</source>
        <translation>Edit profile</translation>
    </message>
    <message>
        <location filename="../app/ui/profile.cpp" line="58" />
        <source>Macros name</source>
        <translation>Macros name</translation>
    </message>
    <message>
        <location filename="../app/ui/profile.cpp" line="84" />
        <source>Select software</source>
        <translation>Select software</translation>
    </message>
</context>
<context>
    <name>ProfileDialog</name>
    <message>
        <location filename="../app/ui/profile.ui" line="7" />
        <location filename="../app/ui/profile.ui" line="74" />
        <source>Create profile</source>
        <translation>Create profile</translation>
    </message>
    <message>
        <location filename="../app/ui/profile.ui" line="85" />
        <source>Profile name</source>
        <translation>Profile name</translation>
    </message>
    <message>
        <location filename="../app/ui/profile.ui" line="90" />
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <location filename="../app/ui/profile.ui" line="91" />
        <source>Software</source>
        <translation>Software</translation>
    </message>
    <message>
        <location filename="../app/ui/profile.ui" line="95" />
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Enter profile name&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Enter profile name&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../app/ui/profile.ui" line="104" />
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <location filename="../app/ui/profile.ui" line="111" />
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <location filename="../app/ui/profile.ui" line="117" />
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ProfilesController</name>
    <message>
        <location filename="../app/controllers/profiles_controller.cpp" line="36" />
        <source>Standard profile</source>
        <translation>Standard profile</translation>
    </message>
    <message>
        <location filename="../app/controllers/profiles_controller.cpp" line="37" />
        <source>Profile for application</source>
        <translation>Profile for application</translation>
    </message>
    <message>
        <location filename="../app/controllers/profiles_controller.cpp" line="45" />
        <source>standard</source>
        <translation>standard</translation>
    </message>
    <message>
        <location filename="../app/controllers/profiles_controller.cpp" line="45" />
        <source>for %1</source>
        <translation>for %1</translation>
    </message>
    <message>
        <location filename="../app/controllers/profiles_controller.cpp" line="51" />
        <source>No profile yet: every button keeps its own job.</source>
        <translation>No profile yet: every button keeps its own job.</translation>
    </message>
    <message>
        <location filename="../app/controllers/profiles_controller.cpp" line="53" />
        <source>Where no application profile matches, the profile shown last applies: %1</source>
        <translation>Where no application profile matches, the profile shown last applies: %1</translation>
    </message>
    <message>
        <location filename="../app/controllers/profiles_controller.cpp" line="46" />
        <source>standard, applies elsewhere</source>
        <translation>standard, applies elsewhere</translation>
    </message>
    <message>
        <location filename="../app/controllers/profiles_controller.cpp" line="46" />
        <source>for %1, applies elsewhere</source>
        <translation>for %1, applies elsewhere</translation>
    </message>
</context>
<context>
    <name>ProfilesPage</name>
    <message>
        <location filename="../app/ui/profiles_page.cpp" line="33" />
        <location filename="../app/ui/profiles_page.cpp" line="77" />
        <source>Add profile</source>
        <translation>Add profile</translation>
    </message>
    <message>
        <location filename="../app/ui/profiles_page.cpp" line="123" />
        <source>Ignore add operation</source>
        <translation>Ignore add operation</translation>
    </message>
    <message>
        <location filename="../app/ui/profiles_page.cpp" line="123" />
        <location filename="../app/ui/profiles_page.cpp" line="139" />
        <source>Profile name exists!</source>
        <translation>Profile name exists!</translation>
    </message>
    <message>
        <location filename="../app/ui/profiles_page.cpp" line="139" />
        <source>Ignore edit operation</source>
        <translation>Ignore edit operation</translation>
    </message>
    <message>
        <location filename="../app/ui/profiles_page.cpp" line="153" />
        <source>Confirm action!</source>
        <translation>Confirm action!</translation>
    </message>
    <message>
        <location filename="../app/ui/profiles_page.cpp" line="154" />
        <source>Delete profile </source>
        <translation>Delete profile </translation>
    </message>
    <message>
        <location filename="../app/ui/profiles_page.cpp" line="155" />
        <source>Buttons of other profiles that shift or switch to it go back to their own job: %1.</source>
        <translation>Buttons of other profiles that shift or switch to it go back to their own job: %1.</translation>
    </message>
</context>
<context>
    <name>ProgramChooser</name>
    <message>
        <location filename="../app/ui/file_choosers.cpp" line="51" />
        <source>exe (*.exe)</source>
        <translation>exe (*.exe)</translation>
    </message>
    <message>
        <location filename="../app/ui/file_choosers.cpp" line="53" />
        <source>All files (*)</source>
        <translation>All files (*)</translation>
    </message>
</context>
<context>
    <name>Script</name>
    <message>
        <location filename="../app/ui/script.cpp" line="78" />
        <source>Mouse script example</source>
        <translation>Mouse script example</translation>
    </message>
    <message>
        <location filename="../app/ui/script.cpp" line="79" />
        <source>Keyboard script example</source>
        <translation>Keyboard script example</translation>
    </message>
    <message>
        <location filename="../app/ui/script.cpp" line="80" />
        <source>OS script example</source>
        <translation>OS script example</translation>
    </message>
    <message>
        <location filename="../app/ui/script.cpp" line="102" />
        <source>Test running...</source>
        <translation>Test running...</translation>
    </message>
    <message>
        <location filename="../app/ui/script.cpp" line="126" />
        <source>Python 3.11 is needed: install it from python.org</source>
        <translation>Python 3.11 is needed: install it from python.org</translation>
    </message>
    <message>
        <location filename="../app/ui/script.cpp" line="128" />
        <source>Python 3.11 is needed: install the package python3.11</source>
        <translation>Python 3.11 is needed: install the package python3.11</translation>
    </message>
    <message>
        <location filename="../app/ui/script.cpp" line="131" />
        <source>Script execution error!</source>
        <translation>Script execution error!</translation>
    </message>
    <message>
        <location filename="../app/ui/script.cpp" line="133" />
        <source>Script ok! Execution time(ms): </source>
        <translation>Script ok! Execution time(ms): </translation>
    </message>
</context>
<context>
    <name>ScriptDialog</name>
    <message>
        <location filename="../app/ui/script.ui" line="6" />
        <location filename="../app/ui/script.ui" line="68" />
        <source>Python script</source>
        <translation>Python script</translation>
    </message>
    <message>
        <location filename="../app/ui/script.ui" line="73" />
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=" font-weight:400;"&gt;Preset&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=" font-weight:400;"&gt;Preset&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../app/ui/script.ui" line="84" />
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message>
        <location filename="../app/ui/script.ui" line="101" />
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message>
        <location filename="../app/ui/script.ui" line="107" />
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <location filename="../app/ui/script.ui" line="112" />
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>SessionNotices</name>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="32" />
        <source>quillet cannot see the mouse on this Wayland desktop: your user may not open the input devices. These are the rights of a key logger: once given, any program you run can read every key you type, passwords included, and type and click as you.</source>
        <translation>quillet cannot see the mouse on this Wayland desktop: your user may not open the input devices. These are the rights of a key logger: once given, any program you run can read every key you type, passwords included, and type and click as you.</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="36" />
        <source>Profiles for an application switch on by themselves only with quillet&apos;s GNOME Shell extension. GNOME needs a log-out the first time it is switched on.</source>
        <translation>Profiles for an application switch on by themselves only with quillet&apos;s GNOME Shell extension. GNOME needs a log-out the first time it is switched on.</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="39" />
        <source>This desktop (%1) does not tell which application is in front, so the current profile applies to every application and profiles for an application do not switch on by themselves.</source>
        <translation>This desktop (%1) does not tell which application is in front, so the current profile applies to every application and profiles for an application do not switch on by themselves.</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="41" />
        <source>unnamed</source>
        <translation>unnamed</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="49" />
        <source>Grant the rights...</source>
        <translation>Grant the rights...</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="51" />
        <source>Switch the extension on</source>
        <translation>Switch the extension on</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="53" />
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="59" />
        <source>Waiting for the administrator&apos;s password...</source>
        <translation>Waiting for the administrator&apos;s password...</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="60" />
        <source>Switching the extension on...</source>
        <translation>Switching the extension on...</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="70" />
        <source>Nothing was granted: pkexec cannot be started (%1). Install the Debian package pkexec.</source>
        <translation>Nothing was granted: pkexec cannot be started (%1). Install the Debian package pkexec.</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="76" />
        <source>The rights are granted to whoever is logged in at this computer. If a bound button still does nothing, log out and back in.</source>
        <translation>The rights are granted to whoever is logged in at this computer. If a bound button still does nothing, log out and back in.</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="78" />
        <source>The rights are granted. Log out and back in so that they apply.</source>
        <translation>The rights are granted. Log out and back in so that they apply.</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="80" />
        <source>The rights are granted, but they apply only after you log out and back in (%1).</source>
        <translation>The rights are granted, but they apply only after you log out and back in (%1).</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="82" />
        <source>Nothing was granted: the password question was closed.</source>
        <translation>Nothing was granted: the password question was closed.</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="82" />
        <source>Nothing was granted: the password was not accepted, or this user may not give these rights.</source>
        <translation>Nothing was granted: the password was not accepted, or this user may not give these rights.</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="86" />
        <source>Nothing was granted: %1</source>
        <translation>Nothing was granted: %1</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="87" />
        <source>the rights helper ended with status %1</source>
        <translation>the rights helper ended with status %1</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="92" />
        <source>Nothing was granted: %1 is missing. Install quillet&apos;s Debian package, which has it.</source>
        <translation>Nothing was granted: %1 is missing. Install quillet&apos;s Debian package, which has it.</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="97" />
        <source>The extension cannot be switched on: gnome-extensions cannot be started (%1).</source>
        <translation>The extension cannot be switched on: gnome-extensions cannot be started (%1).</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="97" />
        <source>The extension cannot be switched on: %1</source>
        <translation>The extension cannot be switched on: %1</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="103" />
        <source>gnome-extensions ended with status %1</source>
        <translation>gnome-extensions ended with status %1</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="105" />
        <source>The extension is on: profiles for an application switch on by themselves.</source>
        <translation>The extension is on: profiles for an application switch on by themselves.</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="106" />
        <source>The extension is switched on. Log out and back in so that GNOME loads it.</source>
        <translation>The extension is switched on. Log out and back in so that GNOME loads it.</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <location filename="../app/ui/settings.ui" line="6" />
        <location filename="../app/ui/settings.ui" line="38" />
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="45" />
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="58" />
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="63" />
        <source>Software version:</source>
        <translation>Software version:</translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="68" />
        <source>1.5</source>
        <translation>1.5</translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="72" />
        <source>Language:</source>
        <translation>Language:</translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="108" />
        <source>Русский</source>
        <translation>Русский</translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="109" />
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="113" />
        <source>Autostart:</source>
        <translation>Autostart:</translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="135" />
        <location filename="../app/ui/settings.cpp" line="55" />
        <source>Disabled</source>
        <translation>Disabled</translation>
    </message>
    <message>
        <location filename="../app/ui/settings.cpp" line="54" />
        <source>Enabled</source>
        <translation>Enabled</translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="139" />
        <source>Profile notices:</source>
        <translation>Profile notices:</translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="144" />
        <source>A short notice near the tray when another profile becomes active</source>
        <translation>A short notice near the tray when another profile becomes active</translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="170" />
        <source>A hold is a press of at least:</source>
        <translation>A hold is a press of at least:</translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="175" />
        <location filename="../app/ui/settings.ui" line="188" />
        <source> ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="183" />
        <source>Double click within:</source>
        <translation>Double click within:</translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="196" />
        <source>For buttons with a hold or a double click; the others act at once.</source>
        <translation>For buttons with a hold or a double click; the others act at once.</translation>
    </message>
</context>
<context>
    <name>StartupFailure</name>
    <message>
        <location filename="../app/controllers/startup_failure.cpp" line="14" />
        <source>The configuration database %1 cannot be read: it is not a database, or it is damaged.</source>
        <translation>The configuration database %1 cannot be read: it is not a database, or it is damaged.</translation>
    </message>
    <message>
        <location filename="../app/controllers/startup_failure.cpp" line="17" />
        <source>The configuration database %1 holds the table &quot;%2&quot;, which quillet does not make.</source>
        <translation>The configuration database %1 holds the table &quot;%2&quot;, which quillet does not make.</translation>
    </message>
    <message>
        <location filename="../app/controllers/startup_failure.cpp" line="20" />
        <source>In the configuration database %1 the table &quot;%2&quot; has other columns than quillet makes.</source>
        <translation>In the configuration database %1 the table &quot;%2&quot; has other columns than quillet makes.</translation>
    </message>
    <message>
        <location filename="../app/controllers/startup_failure.cpp" line="23" />
        <source>The configuration database %1 holds the view &quot;%2&quot;, which quillet does not make.</source>
        <translation>The configuration database %1 holds the view &quot;%2&quot;, which quillet does not make.</translation>
    </message>
    <message>
        <location filename="../app/controllers/startup_failure.cpp" line="26" />
        <source>The configuration database %1 holds the trigger &quot;%2&quot;, which would run by itself.</source>
        <translation>The configuration database %1 holds the trigger &quot;%2&quot;, which would run by itself.</translation>
    </message>
    <message>
        <location filename="../app/controllers/startup_failure.cpp" line="37" />
        <source>No mouse model was found: the folder %1 holds no model file (*.um).</source>
        <translation>No mouse model was found: the folder %1 holds no model file (*.um).</translation>
    </message>
    <message>
        <location filename="../app/controllers/startup_failure.cpp" line="41" />
        <source>The configuration folder %1 does not exist.</source>
        <translation>The configuration folder %1 does not exist.</translation>
    </message>
    <message>
        <location filename="../app/controllers/startup_failure.cpp" line="46" />
        <source>The configuration database %1 cannot be opened.</source>
        <translation>The configuration database %1 cannot be opened.</translation>
    </message>
    <message>
        <location filename="../app/controllers/startup_failure.cpp" line="49" />
        <source>It is left as it is: move it away to start with an empty configuration, or put a backup in its place.</source>
        <translation>It is left as it is: move it away to start with an empty configuration, or put a backup in its place.</translation>
    </message>
    <message>
        <source>The lock file %1 is a symbolic link, which quillet does not follow. Remove it to start.</source>
        <translation>The lock file %1 is a symbolic link, which quillet does not follow. Remove it to start.</translation>
    </message>
    <message>
        <source>The lock file %1 is not a file. Remove it to start.</source>
        <translation>The lock file %1 is not a file. Remove it to start.</translation>
    </message>
    <message>
        <source>The configuration folder %1 cannot be written.</source>
        <translation>The configuration folder %1 cannot be written.</translation>
    </message>
    <message>
        <source>The lock file %1 cannot be made.</source>
        <translation>The lock file %1 cannot be made.</translation>
    </message>
</context>
<context>
    <name>Tavo</name>
    <message>
        <location filename="../app/ui/tavo.cpp" line="94" />
        <source>Hint!</source>
        <translation>Hint!</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="95" />
        <source>To autostart the program, please set option 
in the settings. To apply modified settings, 
minimize the program to tray by clicking on the cross.</source>
        <translation>To autostart the program, set the option
in the settings. To apply the settings,
minimize to the tray with the cross.</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="222" />
        <source>Engine not started</source>
        <translation>Engine not started</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="223" />
        <source>The configuration could not be read; the buttons keep their normal job.</source>
        <translation>The configuration could not be read; the buttons keep their normal job.</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="107" />
        <source>quillet cannot start</source>
        <translation>quillet cannot start</translation>
    </message>
    <message>
        <location filename="../app/macro_text/macro_line_text.cpp" line="92" />
        <source>Release, </source>
        <translation>Release, </translation>
    </message>
    <message>
        <location filename="../app/macro_text/macro_line_text.cpp" line="94" />
        <source>Scroll, </source>
        <translation>Scroll, </translation>
    </message>
    <message>
        <location filename="../app/macro_text/macro_line_text.cpp" line="96" />
        <source>Press, </source>
        <translation>Press, </translation>
    </message>
    <message>
        <location filename="../app/macro_text/macro_line_text.cpp" line="123" />
        <source>scancode </source>
        <translation>scancode </translation>
    </message>
    <message>
        <location filename="../app/macro_text/macro_line_text.cpp" line="129" />
        <source>Delay, </source>
        <translation>Delay, </translation>
    </message>
    <message>
        <location filename="../app/macro_text/macro_line_text.cpp" line="130" />
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <location filename="../app/macro_text/macro_line_text.cpp" line="135" />
        <source>Unknown step, </source>
        <translation>Unknown step, </translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="306" />
        <source>Set file for save</source>
        <translation>Set file for save</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="306" />
        <location filename="../app/ui/tavo.cpp" line="319" />
        <source>tavo (*.tavo)</source>
        <translation>tavo (*.tavo)</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="311" />
        <source>Backup complete</source>
        <translation>Backup complete</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="311" />
        <source>Backup result:</source>
        <translation>Backup result:</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="311" />
        <location filename="../app/ui/tavo.cpp" line="329" />
        <source>ok</source>
        <translation>ok</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="311" />
        <location filename="../app/ui/tavo.cpp" line="329" />
        <source>error</source>
        <translation>error</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="315" />
        <source>Continue restore?</source>
        <translation>Continue restore?</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="315" />
        <source>Restore procedure will replace all profile and macros data!</source>
        <translation>Restore procedure will replace all profile and macros data!</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="319" />
        <source>Select file for restore</source>
        <translation>Select file for restore</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="329" />
        <source>Restore complete</source>
        <translation>Restore complete</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="329" />
        <source>Restore result:</source>
        <translation>Restore result:</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="265" />
        <source>No system tray</source>
        <translation>No system tray</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="266" />
        <source>This desktop shows no system tray, so quillet stays in the taskbar: the window is minimised and the bindings work while it is. Bring the window back from the taskbar to edit them.</source>
        <translation>This desktop shows no system tray, so quillet stays in the taskbar: the window is minimised and the bindings work while it is. Bring the window back from the taskbar to edit them.</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="1" />
        <source>Backup failed</source>
        <translation>Backup failed</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="1" />
        <source>Restore failed</source>
        <translation>Restore failed</translation>
    </message>
    <message>
        <source>Configuration file replaced</source>
        <translation>Configuration file replaced</translation>
    </message>
    <message>
        <source>Another program replaced the configuration file %1.

Load the new file? &quot;No&quot; keeps the configuration shown here and saves it over the new one. The one not chosen is kept as %2.</source>
        <translation>Another program replaced the configuration file %1.

Load the new file? &quot;No&quot; keeps the configuration shown here and saves it over the new one. The one not chosen is kept as %2.</translation>
    </message>
    <message>
        <source>Another program removed the configuration file %1. The configuration shown here is saved in its place.</source>
        <translation>Another program removed the configuration file %1. The configuration shown here is saved in its place.</translation>
    </message>
    <message>
        <source>Another program replaced the configuration file %1. The configuration shown here is saved over it; the other file is kept as %2.</source>
        <translation>Another program replaced the configuration file %1. The configuration shown here is saved over it; the other file is kept as %2.</translation>
    </message>
    <message>
        <source>The configuration could not be saved to %1, and nothing more is written to it. quillet asks again when its window comes back from the tray.</source>
        <translation>The configuration could not be saved to %1, and nothing more is written to it. quillet asks again when its window comes back from the tray.</translation>
    </message>
</context>
<context>
    <name>TextDialog</name>
    <message>
        <location filename="../app/ui/text.ui" line="6" />
        <source>Copy text</source>
        <translation>Copy text</translation>
    </message>
    <message>
        <location filename="../app/ui/text.ui" line="39" />
        <source>Copy Text</source>
        <translation>Copy Text</translation>
    </message>
    <message>
        <location filename="../app/ui/text.ui" line="47" />
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <location filename="../app/ui/text.ui" line="62" />
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TrayController</name>
    <message>
        <location filename="../app/controllers/tray_controller.cpp" line="35" />
        <source>No profile is active</source>
        <translation>No profile is active</translation>
    </message>
    <message>
        <location filename="../app/controllers/tray_controller.cpp" line="35" />
        <source>Profile %1 is active</source>
        <translation>Profile %1 is active</translation>
    </message>
    <message>
        <location filename="../app/controllers/tray_controller.cpp" line="41" />
        <source>quillet: bindings off while the window is open</source>
        <translation>quillet: bindings off while the window is open</translation>
    </message>
    <message>
        <location filename="../app/controllers/tray_controller.cpp" line="44" />
        <source>quillet: bindings on</source>
        <translation>quillet: bindings on</translation>
    </message>
    <message>
        <location filename="../app/controllers/tray_controller.cpp" line="46" />
        <source>quillet: bindings on, no profile</source>
        <translation>quillet: bindings on, no profile</translation>
    </message>
    <message>
        <location filename="../app/controllers/tray_controller.cpp" line="46" />
        <source>quillet: bindings on, profile %1</source>
        <translation>quillet: bindings on, profile %1</translation>
    </message>
    <message>
        <location filename="../app/controllers/tray_controller.cpp" line="49" />
        <source>quillet: bindings paused</source>
        <translation>quillet: bindings paused</translation>
    </message>
    <message>
        <location filename="../app/controllers/tray_controller.cpp" line="51" />
        <source>quillet: bindings off, the engine library is not loaded</source>
        <translation>quillet: bindings off, the engine library is not loaded</translation>
    </message>
    <message>
        <location filename="../app/controllers/tray_controller.cpp" line="53" />
        <source>quillet: bindings off, the configuration could not be read</source>
        <translation>quillet: bindings off, the configuration could not be read</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <location filename="../app/ui/tray_icon.cpp" line="35" />
        <source>&amp;Quit</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <location filename="../app/ui/tray_icon.cpp" line="50" />
        <source>Show</source>
        <translation>Show</translation>
    </message>
    <message>
        <location filename="../app/ui/tray_icon.cpp" line="51" />
        <source>Pause bindings</source>
        <translation>Pause bindings</translation>
    </message>
</context>
<context>
    <name>WindowDialogs</name>
    <message>
        <location filename="../app/ui/window_dialogs.cpp" line="29" />
        <source>Not saved</source>
        <translation>Not saved</translation>
    </message>
    <message>
        <location filename="../app/ui/window_dialogs.cpp" line="29" />
        <source>The change could not be written to the database.</source>
        <translation>The change could not be written to the database.</translation>
    </message>
</context>
<context>
    <name>Arguments</name>
    <message>
        <location filename="../app/ui/arguments.cpp" line="18" />
        <source>Split as Windows splits a command line: quote an argument with blanks, &quot;C:\My files\a.txt&quot;.</source>
        <translation>Split as Windows splits a command line: quote an argument with blanks, &quot;C:\My files\a.txt&quot;.</translation>
    </message>
    <message>
        <location filename="../app/ui/arguments.cpp" line="21" />
        <source>Split at blanks, never by a shell: quote an argument with blanks, 'my file.txt'.</source>
        <translation>Split at blanks, never by a shell: quote an argument with blanks, 'my file.txt'.</translation>
    </message>
</context>
<context>
    <name>ArgumentsDialog</name>
    <message>
        <location filename="../app/ui/arguments.ui" line="6" />
        <location filename="../app/ui/arguments.ui" line="56" />
        <source>Run application</source>
        <translation>Run application</translation>
    </message>
    <message>
        <location filename="../app/ui/arguments.ui" line="62" />
        <source>Program:</source>
        <translation>Program:</translation>
    </message>
    <message>
        <location filename="../app/ui/arguments.ui" line="73" />
        <source>Change program</source>
        <translation>Change program</translation>
    </message>
    <message>
        <location filename="../app/ui/arguments.ui" line="78" />
        <source>Arguments (optional):</source>
        <translation>Arguments (optional):</translation>
    </message>
    <message>
        <location filename="../app/ui/arguments.ui" line="94" />
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <location filename="../app/ui/arguments.ui" line="99" />
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Shortcut</name>
    <message>
        <location filename="../app/ui/shortcut.cpp" line="35" />
        <source>No key came within %1 seconds: nothing changed.</source>
        <translation>No key came within %1 seconds: nothing changed.</translation>
    </message>
    <message>
        <location filename="../app/ui/shortcut.cpp" line="38" />
        <source>While capturing, every key comes here only, Esc and Enter too. F12 can only be typed.</source>
        <translation>While capturing, every key comes here only, Esc and Enter too. F12 can only be typed.</translation>
    </message>
    <message>
        <location filename="../app/ui/shortcut.cpp" line="41" />
        <source>Keys cannot be captured: the recorder library is missing. Type the combination.</source>
        <translation>Keys cannot be captured: the recorder library is missing. Type the combination.</translation>
    </message>
    <message>
        <location filename="../app/ui/shortcut.cpp" line="55" />
        <source>Press the combination now (%1 s left). A mouse click stops the capture.</source>
        <translation>Press the combination now (%1 s left). A mouse click stops the capture.</translation>
    </message>
    <message>
        <location filename="../app/ui/shortcut.cpp" line="64" />
        <source>The keyboard could not be taken over: type the combination.</source>
        <translation>The keyboard could not be taken over: type the combination.</translation>
    </message>
    <message>
        <location filename="../app/ui/shortcut.cpp" line="69" />
        <source>Capturing…</source>
        <translation>Capturing…</translation>
    </message>
    <message>
        <location filename="../app/ui/shortcut.cpp" line="94" />
        <source>Captured. Ok keeps it.</source>
        <translation>Captured. Ok keeps it.</translation>
    </message>
    <message>
        <location filename="../app/ui/shortcut.cpp" line="98" />
        <source>The capture stopped at a mouse click: nothing changed.</source>
        <translation>The capture stopped at a mouse click: nothing changed.</translation>
    </message>
    <message>
        <location filename="../app/ui/shortcut.cpp" line="102" />
        <source>F12 ends every capture, so it cannot be pressed here: type it, for example Ctrl+F12.</source>
        <translation>F12 ends every capture, so it cannot be pressed here: type it, for example Ctrl+F12.</translation>
    </message>
    <message>
        <location filename="../app/ui/shortcut.cpp" line="118" />
        <source>Type a combination, for example Ctrl+Shift+T, or press Capture.</source>
        <translation>Type a combination, for example Ctrl+Shift+T, or press Capture.</translation>
    </message>
    <message>
        <location filename="../app/ui/shortcut.cpp" line="121" />
        <source>&quot;%1&quot; is no key this program knows.</source>
        <translation>&quot;%1&quot; is no key this program knows.</translation>
    </message>
    <message>
        <location filename="../app/ui/shortcut.cpp" line="124" />
        <source>A shortcut needs one key besides Ctrl, Shift, Alt and %1, for example Ctrl+Shift+T.</source>
        <translation>A shortcut needs one key besides Ctrl, Shift, Alt and %1, for example Ctrl+Shift+T.</translation>
    </message>
    <message>
        <location filename="../app/ui/shortcut.cpp" line="129" />
        <source>A shortcut has one key besides the modifiers: &quot;%1&quot; is a second one.</source>
        <translation>A shortcut has one key besides the modifiers: &quot;%1&quot; is a second one.</translation>
    </message>
</context>
<context>
    <name>ShortcutDialog</name>
    <message>
        <location filename="../app/ui/shortcut.ui" line="6" />
        <location filename="../app/ui/shortcut.ui" line="55" />
        <source>Keyboard shortcut</source>
        <translation>Keyboard shortcut</translation>
    </message>
    <message>
        <location filename="../app/ui/shortcut.ui" line="61" />
        <source>Press Capture and then the keys, or type the combination, for example Ctrl+Shift+T.</source>
        <translation>Press Capture and then the keys, or type the combination, for example Ctrl+Shift+T.</translation>
    </message>
    <message>
        <location filename="../app/ui/shortcut.ui" line="74" />
        <location filename="../app/ui/shortcut.cpp" line="79" />
        <source>Capture</source>
        <translation>Capture</translation>
    </message>
    <message>
        <location filename="../app/ui/shortcut.ui" line="86" />
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <location filename="../app/ui/shortcut.ui" line="91" />
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>

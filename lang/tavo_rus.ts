<?xml version='1.0' encoding='utf-8'?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>Action</name>
    <message>
        <location filename="../app/ui/action.cpp" line="18" />
        <source>OK</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>ActionDialog</name>
    <message>
        <location filename="../app/ui/action.ui" line="6" />
        <location filename="../app/ui/action.ui" line="37" />
        <location filename="../app/ui/action.ui" line="66" />
        <source>Action</source>
        <translation>Действие</translation>
    </message>
    <message>
        <location filename="../app/ui/action.ui" line="45" />
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <location filename="../app/ui/action.ui" line="59" />
        <source>No</source>
        <translation>Нет</translation>
    </message>
</context>
<context>
    <name>BackupController</name>
    <message>
        <location filename="../app/controllers/backup_controller.cpp" line="1" />
        <source>The file %1 exists already; a backup never replaces a file.</source>
        <translation>Файл %1 уже существует; резервная копия никогда не заменяет файл.</translation>
    </message>
    <message>
        <location filename="../app/controllers/backup_controller.cpp" line="1" />
        <source>The folder %1 does not exist.</source>
        <translation>Папка %1 не существует.</translation>
    </message>
    <message>
        <location filename="../app/controllers/backup_controller.cpp" line="1" />
        <source>The file %1 does not exist.</source>
        <translation>Файл %1 не существует.</translation>
    </message>
    <message>
        <location filename="../app/controllers/backup_controller.cpp" line="1" />
        <source>No permission: %1 cannot be written or read.</source>
        <translation>Нет прав: %1 нельзя записать или прочитать.</translation>
    </message>
    <message>
        <location filename="../app/controllers/backup_controller.cpp" line="1" />
        <source>No room on the disk of %1.</source>
        <translation>Нет места на диске %1.</translation>
    </message>
    <message>
        <location filename="../app/controllers/backup_controller.cpp" line="1" />
        <source>%1 is not a regular file.</source>
        <translation>%1 — не обычный файл.</translation>
    </message>
    <message>
        <location filename="../app/controllers/backup_controller.cpp" line="1" />
        <source>%1 is empty.</source>
        <translation>%1 пуст.</translation>
    </message>
    <message>
        <location filename="../app/controllers/backup_controller.cpp" line="1" />
        <source>%1 is not a database, or a damaged one.</source>
        <translation>%1 — не база данных или повреждённая база.</translation>
    </message>
    <message>
        <location filename="../app/controllers/backup_controller.cpp" line="1" />
        <source>%1 fails SQLite&apos;s integrity check: it is damaged.</source>
        <translation>%1 не проходит проверку целостности SQLite: файл повреждён.</translation>
    </message>
    <message>
        <location filename="../app/controllers/backup_controller.cpp" line="1" />
        <source>%1 holds neither profiles nor macros.</source>
        <translation>В %1 нет ни профилей, ни макросов.</translation>
    </message>
    <message>
        <location filename="../app/controllers/backup_controller.cpp" line="1" />
        <source>%1 holds the table &quot;%2&quot;, which quillet does not make.</source>
        <translation>%1 содержит таблицу «%2», которую quillet не создаёт.</translation>
    </message>
    <message>
        <location filename="../app/controllers/backup_controller.cpp" line="1" />
        <source>In %1 the table &quot;%2&quot; has other columns than quillet makes.</source>
        <translation>В %1 у таблицы «%2» другие столбцы, чем создаёт quillet.</translation>
    </message>
    <message>
        <location filename="../app/controllers/backup_controller.cpp" line="1" />
        <source>%1 holds the view &quot;%2&quot;, which quillet does not make.</source>
        <translation>%1 содержит представление «%2», которое quillet не создаёт.</translation>
    </message>
    <message>
        <location filename="../app/controllers/backup_controller.cpp" line="1" />
        <source>%1 holds the trigger &quot;%2&quot;, which would run by itself.</source>
        <translation>%1 содержит триггер «%2», который запускался бы сам.</translation>
    </message>
    <message>
        <location filename="../app/controllers/backup_controller.cpp" line="1" />
        <source>The database %1 could not be replaced or opened again.</source>
        <translation>Базу данных %1 не удалось заменить или открыть снова.</translation>
    </message>
    <message>
        <location filename="../app/controllers/backup_controller.cpp" line="1" />
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <location filename="../app/controllers/backup_controller.cpp" line="1" />
        <source>Another program replaced the database %1; choose first which configuration to keep.</source>
        <translation>Другая программа заменила базу данных %1; сначала выберите, какие настройки оставить.</translation>
    </message>
</context>
<context>
    <name>BindingsController</name>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="33" />
        <source>Default behavior</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="35" />
        <source>Left button</source>
        <translation>Левая кнопка</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="37" />
        <source>Right button</source>
        <translation>Правая кнопка</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="39" />
        <source>Middle button</source>
        <translation>Средняя кнопка</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="41" />
        <source>Forward</source>
        <translation>Вперёд</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="43" />
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="45" />
        <source>Run application</source>
        <translation>Запустить программу</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="47" />
        <source>Open folder</source>
        <translation>Открыть папку</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="49" />
        <source>Macro</source>
        <translation>Макрос</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="51" />
        <source>Paste text</source>
        <translation>Вставить текст</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="72" />
        <source>Keyboard shortcut</source>
        <translation>Сочетание клавиш</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="74" />
        <source>Shift while held: profile P</source>
        <translation>Пока нажата: профиль P</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="76" />
        <source>Switch to profile P</source>
        <translation>Включить профиль P</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="78" />
        <source>Pause bindings</source>
        <translation>Пауза назначений</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="86" />
        <source>Click</source>
        <translation>Нажатие</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="88" />
        <source>Hold</source>
        <translation>Долгое нажатие</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="90" />
        <source>Double click</source>
        <translation>Двойное нажатие</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="108" />
        <source>Shortcut %1</source>
        <translation>Клавиши %1</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="117" />
        <source>Shift while held: %1</source>
        <translation>Пока нажата: %1</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="118" />
        <source>Switch to profile %1</source>
        <translation>Включить профиль %1</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="144" />
        <source>Double</source>
        <translation>Двойное</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="146" />
        <source>Hold</source>
        <comment>gesture button</comment>
        <translation>Долгое</translation>
    </message>
    <message>
        <location filename="../app/controllers/bindings_controller.cpp" line="150" />
        <source>A wheel notch acts at once: it is never held or double-clicked.</source>
        <translation>Щелчок колеса срабатывает сразу: его не удерживают и не нажимают дважды.</translation>
    </message>
</context>
<context>
    <name>ButtonsPage</name>
    <message>
        <location filename="../app/ui/buttons_page.cpp" line="136" />
        <source>Select software</source>
        <translation>Выберите программу</translation>
    </message>
    <message>
        <location filename="../app/ui/buttons_page.cpp" line="143" />
        <source>Open Directory</source>
        <translation>Выберите папку</translation>
    </message>
    <message>
        <location filename="../app/ui/buttons_page.cpp" line="149" />
        <source>Macros list empty</source>
        <translation>Список макросов пуст</translation>
    </message>
    <message>
        <location filename="../app/ui/buttons_page.cpp" line="149" />
        <source>Add macro first!</source>
        <translation>Сначала добавьте макрос!</translation>
    </message>
    <message>
        <location filename="../app/ui/buttons_page.cpp" line="222" />
        <source>No other profile</source>
        <translation>Нет другого профиля</translation>
    </message>
    <message>
        <location filename="../app/ui/buttons_page.cpp" line="223" />
        <source>Add another profile first: this action names a profile other than the shown one.</source>
        <translation>Сначала добавьте ещё один профиль: это действие указывает на профиль, отличный от показанного.</translation>
    </message>
</context>
<context>
    <name>Macro</name>
    <message>
        <location filename="../app/ui/macro.cpp" line="51" />
        <source>Done</source>
        <translation>Готово</translation>
    </message>
    <message>
        <location filename="../app/ui/macro.cpp" line="74" />
        <source>Record started. Press F12 to finish. [ </source>
        <translation>Запись началась. Нажмите F12 для завершения. [ </translation>
    </message>
    <message>
        <location filename="../app/ui/macro.cpp" line="75" />
        <source> seconds left ]</source>
        <translation> сек. осталось ]</translation>
    </message>
    <message>
        <location filename="../app/ui/macro.cpp" line="80" />
        <source>Successfully recorded</source>
        <translation>Запись успешно сохранена</translation>
    </message>
</context>
<context>
    <name>MacroDialog</name>
    <message>
        <location filename="../app/ui/macro.ui" line="6" />
        <location filename="../app/ui/macro.ui" line="51" />
        <source>Record macro</source>
        <translation>Запись макроса</translation>
    </message>
    <message>
        <location filename="../app/ui/macro.ui" line="57" />
        <source>Start record</source>
        <translation>Начать запись</translation>
    </message>
    <message>
        <location filename="../app/ui/macro.ui" line="62" />
        <source>Record with delay data</source>
        <translation>Записывать паузы</translation>
    </message>
    <message>
        <location filename="../app/ui/macro.ui" line="67" />
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align="center"&gt;&lt;br/&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align="center"&gt;&lt;br/&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../app/ui/macro.ui" line="82" />
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>MacrosController</name>
    <message>
        <location filename="../app/controllers/macros_controller.cpp" line="76" />
        <source>%1 in %2</source>
        <translation>%1 в %2</translation>
    </message>
    <message>
        <location filename="../app/controllers/macros_controller.cpp" line="78" />
        <source>Buttons that play it: %1. They go back to their default behavior.</source>
        <translation>Кнопки, которые его запускают: %1. Они вернутся к обычной работе.</translation>
    </message>
</context>
<context>
    <name>MacrosPage</name>
    <message>
        <location filename="../app/ui/macros_page.cpp" line="101" />
        <source>Create macro</source>
        <translation>Создать макрос</translation>
    </message>
    <message>
        <location filename="../app/ui/macros_page.cpp" line="107" />
        <source>Ignore add operation</source>
        <translation>Добавление отменено</translation>
    </message>
    <message>
        <location filename="../app/ui/macros_page.cpp" line="107" />
        <source>Macro name exists!</source>
        <translation>Макрос с таким именем уже есть!</translation>
    </message>
    <message>
        <location filename="../app/ui/macros_page.cpp" line="119" />
        <location filename="../app/ui/macros_page.cpp" line="126" />
        <source>Confirm action!</source>
        <translation>Подтвердите действие!</translation>
    </message>
    <message>
        <location filename="../app/ui/macros_page.cpp" line="119" />
        <source>Delete macro </source>
        <translation>Удалить макрос </translation>
    </message>
    <message>
        <location filename="../app/ui/macros_page.cpp" line="126" />
        <source>Replace existing data ?</source>
        <translation>Заменить записанные данные?</translation>
    </message>
    <message>
        <location filename="../app/ui/macros_page.cpp" line="1" />
        <source>This engine cannot play a macro once.</source>
        <translation>Этот движок не умеет проигрывать макрос один раз.</translation>
    </message>
    <message>
        <location filename="../app/ui/macros_page.cpp" line="1" />
        <source>Plays in %1 s into the window in front</source>
        <translation>Проигрывание через %1 с в активном окне</translation>
    </message>
    <message>
        <location filename="../app/ui/macros_page.cpp" line="1" />
        <source>Playing...</source>
        <translation>Проигрывается...</translation>
    </message>
    <message>
        <location filename="../app/ui/macros_page.cpp" line="1" />
        <source>The engine cannot play a macro now.</source>
        <translation>Движок сейчас не может проиграть макрос.</translation>
    </message>
    <message>
        <location filename="../app/ui/macros_page.cpp" line="1" />
        <source>Played once.</source>
        <translation>Проигран один раз.</translation>
    </message>
    <message>
        <location filename="../app/ui/macros_page.cpp" line="1" />
        <source>Stopped before its end.</source>
        <translation>Остановлен до конца.</translation>
    </message>
    <message>
        <location filename="../app/ui/macros_page.cpp" line="1" />
        <source>Pause</source>
        <translation>Пауза</translation>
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
        <translation>Страница</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="159" />
        <source>Restore data</source>
        <translation>Восстановить</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="173" />
        <source>Save data</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="183" />
        <source>Tab 1</source>
        <translation>Вкладка 1</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="213" />
        <source>Tab 2</source>
        <translation>Вкладка 2</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="274" />
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Create new macro&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Создать новый макрос&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="275" />
        <source>Add macro </source>
        <translation>Добавить </translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="284" />
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Delete macro&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Удалить макрос&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="285" />
        <source>Delete </source>
        <translation>Удалить </translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="293" />
        <location filename="../app/ui/tavo.ui" line="314" />
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Record macro&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Записать макрос&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="294" />
        <source>Record </source>
        <translation>Запись </translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="302" />
        <source>Macros list</source>
        <translation>Список макросов</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="308" />
        <source>Macros data</source>
        <translation>Шаги макроса</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="315" />
        <source>Script </source>
        <translation>Скрипт </translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="328" />
        <location filename="../app/ui/tavo.ui" line="385" />
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Configure profiles / button setups&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Настройка профилей и кнопок&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="335" />
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Create macro&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Создание макросов&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="344" />
        <source>Settings </source>
        <translation>Настройки </translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="356" />
        <source>Profile:</source>
        <translation>Профиль:</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="362" />
        <source>Device:</source>
        <translation>Устройство:</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="367" />
        <source>Buttons</source>
        <translation>Кнопки</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="373" />
        <source>Macros</source>
        <translation>Макрос</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="380" />
        <source>Main</source>
        <translation>Обзор</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="399" />
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Go to site&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Перейти на сайт&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="1" />
        <source>Move the selected step up</source>
        <translation>Переместить выбранный шаг вверх</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="1" />
        <source>Up</source>
        <translation>Вверх</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="1" />
        <source>Move the selected step down</source>
        <translation>Переместить выбранный шаг вниз</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="1" />
        <source>Down</source>
        <translation>Вниз</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="1" />
        <source>Delete the selected step</source>
        <translation>Удалить выбранный шаг</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="1" />
        <source>Delete step</source>
        <translation>Удалить шаг</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="1" />
        <source>The length of the selected pause</source>
        <translation>Длительность выбранной паузы</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="1" />
        <source>Pause </source>
        <translation>Пауза </translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="1" />
        <source> ms</source>
        <translation> мс</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="1" />
        <source>Play the macro once into the window in front, after a countdown</source>
        <translation>Воспроизвести макрос один раз в активном окне после обратного отсчёта</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.ui" line="1" />
        <source>Play once</source>
        <translation>Проиграть</translation>
    </message>
</context>
<context>
    <name>Profile</name>
    <message>
        <location filename="../app/ui/profile.cpp" line="24" />
        <source>Profile name</source>
        <translation>Имя профиля</translation>
    </message>
    <message>
        <location filename="../app/ui/profile.cpp" line="33" />
        <location filename="../app/ui/profile.cpp" line="34" />
        <source>Edit profile</source>
        <translation>Изменить профиль</translation>
    </message>
    <message>
        <location filename="../app/ui/profile.cpp" line="58" />
        <source>Macros name</source>
        <translation>Имя макроса</translation>
    </message>
    <message>
        <location filename="../app/ui/profile.cpp" line="84" />
        <source>Select software</source>
        <translation>Выберите программу</translation>
    </message>
</context>
<context>
    <name>ProfileDialog</name>
    <message>
        <location filename="../app/ui/profile.ui" line="7" />
        <location filename="../app/ui/profile.ui" line="74" />
        <source>Create profile</source>
        <translation>Создать профиль</translation>
    </message>
    <message>
        <location filename="../app/ui/profile.ui" line="85" />
        <source>Profile name</source>
        <translation>Имя профиля</translation>
    </message>
    <message>
        <location filename="../app/ui/profile.ui" line="90" />
        <source>Standard</source>
        <translation>Стандартный</translation>
    </message>
    <message>
        <location filename="../app/ui/profile.ui" line="91" />
        <source>Software</source>
        <translation>Для программы</translation>
    </message>
    <message>
        <location filename="../app/ui/profile.ui" line="95" />
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Enter profile name&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Введите имя профиля&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../app/ui/profile.ui" line="104" />
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <location filename="../app/ui/profile.ui" line="111" />
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <location filename="../app/ui/profile.ui" line="117" />
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>ProfilesController</name>
    <message>
        <location filename="../app/controllers/profiles_controller.cpp" line="36" />
        <source>Standard profile</source>
        <translation>Стандартный профиль</translation>
    </message>
    <message>
        <location filename="../app/controllers/profiles_controller.cpp" line="37" />
        <source>Profile for application</source>
        <translation>Профиль для программы</translation>
    </message>
    <message>
        <location filename="../app/controllers/profiles_controller.cpp" line="45" />
        <source>standard</source>
        <translation>стандартный</translation>
    </message>
    <message>
        <location filename="../app/controllers/profiles_controller.cpp" line="45" />
        <source>for %1</source>
        <translation>для %1</translation>
    </message>
    <message>
        <location filename="../app/controllers/profiles_controller.cpp" line="51" />
        <source>No profile yet: every button keeps its own job.</source>
        <translation>Профилей пока нет: все кнопки работают как обычно.</translation>
    </message>
    <message>
        <location filename="../app/controllers/profiles_controller.cpp" line="53" />
        <source>Where no application profile matches, the profile shown last applies: %1</source>
        <translation>Где не подходит профиль приложения, действует показанный последним: %1</translation>
    </message>
    <message>
        <location filename="../app/controllers/profiles_controller.cpp" line="46" />
        <source>standard, applies elsewhere</source>
        <translation>стандартный, для всех прочих</translation>
    </message>
    <message>
        <location filename="../app/controllers/profiles_controller.cpp" line="46" />
        <source>for %1, applies elsewhere</source>
        <translation>для %1 и всех прочих</translation>
    </message>
</context>
<context>
    <name>ProfilesPage</name>
    <message>
        <location filename="../app/ui/profiles_page.cpp" line="33" />
        <location filename="../app/ui/profiles_page.cpp" line="77" />
        <source>Add profile</source>
        <translation>Добавить профиль</translation>
    </message>
    <message>
        <location filename="../app/ui/profiles_page.cpp" line="123" />
        <source>Ignore add operation</source>
        <translation>Добавление отменено</translation>
    </message>
    <message>
        <location filename="../app/ui/profiles_page.cpp" line="123" />
        <location filename="../app/ui/profiles_page.cpp" line="139" />
        <source>Profile name exists!</source>
        <translation>Профиль с таким именем уже есть!</translation>
    </message>
    <message>
        <location filename="../app/ui/profiles_page.cpp" line="139" />
        <source>Ignore edit operation</source>
        <translation>Изменение отменено</translation>
    </message>
    <message>
        <location filename="../app/ui/profiles_page.cpp" line="153" />
        <source>Confirm action!</source>
        <translation>Подтвердите действие!</translation>
    </message>
    <message>
        <location filename="../app/ui/profiles_page.cpp" line="154" />
        <source>Delete profile </source>
        <translation>Удалить профиль </translation>
    </message>
    <message>
        <location filename="../app/ui/profiles_page.cpp" line="155" />
        <source>Buttons of other profiles that shift or switch to it go back to their own job: %1.</source>
        <translation>Кнопки других профилей, переключающие на него, вернутся к своей работе: %1.</translation>
    </message>
</context>
<context>
    <name>ProgramChooser</name>
    <message>
        <location filename="../app/ui/file_choosers.cpp" line="51" />
        <source>exe (*.exe)</source>
        <translation>Программы (*.exe)</translation>
    </message>
    <message>
        <location filename="../app/ui/file_choosers.cpp" line="53" />
        <source>All files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
</context>
<context>
    <name>Script</name>
    <message>
        <location filename="../app/ui/script.cpp" line="78" />
        <source>Mouse script example</source>
        <translation>Пример: мышь</translation>
    </message>
    <message>
        <location filename="../app/ui/script.cpp" line="79" />
        <source>Keyboard script example</source>
        <translation>Пример: клавиатура</translation>
    </message>
    <message>
        <location filename="../app/ui/script.cpp" line="80" />
        <source>OS script example</source>
        <translation>Пример: система</translation>
    </message>
    <message>
        <location filename="../app/ui/script.cpp" line="102" />
        <source>Test running...</source>
        <translation>Идёт проверка...</translation>
    </message>
    <message>
        <location filename="../app/ui/script.cpp" line="126" />
        <source>Python 3.11 is needed: install it from python.org</source>
        <translation>Нужен Python 3.11: установите его с python.org</translation>
    </message>
    <message>
        <location filename="../app/ui/script.cpp" line="128" />
        <source>Python 3.11 is needed: install the package python3.11</source>
        <translation>Нужен Python 3.11: установите пакет python3.11</translation>
    </message>
    <message>
        <location filename="../app/ui/script.cpp" line="131" />
        <source>Script execution error!</source>
        <translation>Ошибка выполнения скрипта!</translation>
    </message>
    <message>
        <location filename="../app/ui/script.cpp" line="133" />
        <source>Script ok! Execution time(ms): </source>
        <translation>Скрипт выполнен! Время (мс): </translation>
    </message>
</context>
<context>
    <name>ScriptDialog</name>
    <message>
        <location filename="../app/ui/script.ui" line="6" />
        <location filename="../app/ui/script.ui" line="68" />
        <source>Python script</source>
        <translation>Скрипт Python</translation>
    </message>
    <message>
        <location filename="../app/ui/script.ui" line="73" />
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=" font-weight:400;"&gt;Preset&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=" font-weight:400;"&gt;Шаблон&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../app/ui/script.ui" line="84" />
        <source>Apply</source>
        <translation>Применить</translation>
    </message>
    <message>
        <location filename="../app/ui/script.ui" line="101" />
        <source>Test</source>
        <translation>Проверить</translation>
    </message>
    <message>
        <location filename="../app/ui/script.ui" line="107" />
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
    <message>
        <location filename="../app/ui/script.ui" line="112" />
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>SessionNotices</name>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="32" />
        <source>quillet cannot see the mouse on this Wayland desktop: your user may not open the input devices. These are the rights of a key logger: once given, any program you run can read every key you type, passwords included, and type and click as you.</source>
        <translation>quillet не видит мышь на этом рабочем столе Wayland: вашему пользователю нельзя открывать устройства ввода. Это права кейлоггера: получив их, любая ваша программа сможет читать всё, что вы печатаете, и пароли тоже, а ещё печатать и нажимать за вас.</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="36" />
        <source>Profiles for an application switch on by themselves only with quillet&apos;s GNOME Shell extension. GNOME needs a log-out the first time it is switched on.</source>
        <translation>Профили для приложений включаются сами только с расширением quillet для GNOME Shell. В первый раз после его включения GNOME нужно выйти из сеанса и войти снова.</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="39" />
        <source>This desktop (%1) does not tell which application is in front, so the current profile applies to every application and profiles for an application do not switch on by themselves.</source>
        <translation>Этот рабочий стол (%1) не сообщает, какое приложение на переднем плане, поэтому текущий профиль действует во всех приложениях, а профили для приложений сами не включаются.</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="41" />
        <source>unnamed</source>
        <translation>без названия</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="49" />
        <source>Grant the rights...</source>
        <translation>Дать права...</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="51" />
        <source>Switch the extension on</source>
        <translation>Включить расширение</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="53" />
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="59" />
        <source>Waiting for the administrator&apos;s password...</source>
        <translation>Ожидание пароля администратора...</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="60" />
        <source>Switching the extension on...</source>
        <translation>Расширение включается...</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="70" />
        <source>Nothing was granted: pkexec cannot be started (%1). Install the Debian package pkexec.</source>
        <translation>Права не выданы: pkexec не запускается (%1). Установите пакет Debian pkexec.</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="76" />
        <source>The rights are granted to whoever is logged in at this computer. If a bound button still does nothing, log out and back in.</source>
        <translation>Права выданы тому, кто вошёл в систему за этим компьютером. Если назначенная кнопка всё ещё ничего не делает, выйдите из сеанса и войдите снова.</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="78" />
        <source>The rights are granted. Log out and back in so that they apply.</source>
        <translation>Права выданы. Выйдите из сеанса и войдите снова, чтобы они вступили в силу.</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="80" />
        <source>The rights are granted, but they apply only after you log out and back in (%1).</source>
        <translation>Права выданы, но вступят в силу только после выхода из сеанса и нового входа (%1).</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="82" />
        <source>Nothing was granted: the password question was closed.</source>
        <translation>Права не выданы: окно запроса пароля закрыто.</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="82" />
        <source>Nothing was granted: the password was not accepted, or this user may not give these rights.</source>
        <translation>Права не выданы: пароль не принят, или этому пользователю нельзя выдавать такие права.</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="86" />
        <source>Nothing was granted: %1</source>
        <translation>Права не выданы: %1</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="87" />
        <source>the rights helper ended with status %1</source>
        <translation>помощник выдачи прав завершился с кодом %1</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="92" />
        <source>Nothing was granted: %1 is missing. Install quillet&apos;s Debian package, which has it.</source>
        <translation>Права не выданы: нет файла %1. Установите пакет Debian quillet, в нём он есть.</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="97" />
        <source>The extension cannot be switched on: gnome-extensions cannot be started (%1).</source>
        <translation>Расширение не удаётся включить: gnome-extensions не запускается (%1).</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="97" />
        <source>The extension cannot be switched on: %1</source>
        <translation>Расширение не удаётся включить: %1</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="103" />
        <source>gnome-extensions ended with status %1</source>
        <translation>gnome-extensions завершился с кодом %1</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="105" />
        <source>The extension is on: profiles for an application switch on by themselves.</source>
        <translation>Расширение включено: профили для приложений включаются сами.</translation>
    </message>
    <message>
        <location filename="../app/controllers/session_notices.cpp" line="106" />
        <source>The extension is switched on. Log out and back in so that GNOME loads it.</source>
        <translation>Расширение включено. Выйдите из сеанса и войдите снова, чтобы GNOME его загрузил.</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <location filename="../app/ui/settings.ui" line="6" />
        <location filename="../app/ui/settings.ui" line="38" />
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="45" />
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="58" />
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="63" />
        <source>Software version:</source>
        <translation>Версия программы:</translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="68" />
        <source>1.5</source>
        <translation>1.5</translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="72" />
        <source>Language:</source>
        <translation>Язык:</translation>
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
        <translation>Автозапуск:</translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="135" />
        <location filename="../app/ui/settings.cpp" line="55" />
        <source>Disabled</source>
        <translation>Выключен</translation>
    </message>
    <message>
        <location filename="../app/ui/settings.cpp" line="54" />
        <source>Enabled</source>
        <translation>Включен</translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="139" />
        <source>Profile notices:</source>
        <translation>Уведомления о профиле:</translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="144" />
        <source>A short notice near the tray when another profile becomes active</source>
        <translation>Короткое сообщение у значка в трее, когда становится активен другой профиль</translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="170" />
        <source>A hold is a press of at least:</source>
        <translation>Долгое нажатие — от:</translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="175" />
        <location filename="../app/ui/settings.ui" line="188" />
        <source> ms</source>
        <translation> мс</translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="183" />
        <source>Double click within:</source>
        <translation>Двойное нажатие — за:</translation>
    </message>
    <message>
        <location filename="../app/ui/settings.ui" line="196" />
        <source>For buttons with a hold or a double click; the others act at once.</source>
        <translation>Для кнопок с долгим или двойным нажатием; прочие — сразу.</translation>
    </message>
</context>
<context>
    <name>StartupFailure</name>
    <message>
        <location filename="../app/controllers/startup_failure.cpp" line="14" />
        <source>The configuration database %1 cannot be read: it is not a database, or it is damaged.</source>
        <translation>Базу данных настроек %1 не удаётся прочитать: это не база данных, или она повреждена.</translation>
    </message>
    <message>
        <location filename="../app/controllers/startup_failure.cpp" line="17" />
        <source>The configuration database %1 holds the table &quot;%2&quot;, which quillet does not make.</source>
        <translation>В базе данных настроек %1 есть таблица «%2», которую quillet не создаёт.</translation>
    </message>
    <message>
        <location filename="../app/controllers/startup_failure.cpp" line="20" />
        <source>In the configuration database %1 the table &quot;%2&quot; has other columns than quillet makes.</source>
        <translation>В базе данных настроек %1 у таблицы «%2» другие столбцы, чем создаёт quillet.</translation>
    </message>
    <message>
        <location filename="../app/controllers/startup_failure.cpp" line="23" />
        <source>The configuration database %1 holds the view &quot;%2&quot;, which quillet does not make.</source>
        <translation>В базе данных настроек %1 есть представление «%2», которое quillet не создаёт.</translation>
    </message>
    <message>
        <location filename="../app/controllers/startup_failure.cpp" line="26" />
        <source>The configuration database %1 holds the trigger &quot;%2&quot;, which would run by itself.</source>
        <translation>В базе данных настроек %1 есть триггер «%2», который сработал бы сам по себе.</translation>
    </message>
    <message>
        <location filename="../app/controllers/startup_failure.cpp" line="37" />
        <source>No mouse model was found: the folder %1 holds no model file (*.um).</source>
        <translation>Не найдено ни одной модели мыши: в папке %1 нет файлов моделей (*.um).</translation>
    </message>
    <message>
        <location filename="../app/controllers/startup_failure.cpp" line="41" />
        <source>The configuration folder %1 does not exist.</source>
        <translation>Папка настроек %1 не существует.</translation>
    </message>
    <message>
        <location filename="../app/controllers/startup_failure.cpp" line="46" />
        <source>The configuration database %1 cannot be opened.</source>
        <translation>Базу данных настроек %1 не удаётся открыть.</translation>
    </message>
    <message>
        <location filename="../app/controllers/startup_failure.cpp" line="49" />
        <source>It is left as it is: move it away to start with an empty configuration, or put a backup in its place.</source>
        <translation>Файл оставлен как есть: уберите его, чтобы начать с пустой конфигурацией, или положите на его место резервную копию.</translation>
    </message>
    <message>
        <source>The lock file %1 is a symbolic link, which quillet does not follow. Remove it to start.</source>
        <translation>Файл блокировки %1 — символическая ссылка, по которой quillet не переходит. Удалите её, чтобы запустить программу.</translation>
    </message>
    <message>
        <source>The lock file %1 is not a file. Remove it to start.</source>
        <translation>Файл блокировки %1 — не файл. Удалите его, чтобы запустить программу.</translation>
    </message>
    <message>
        <source>The configuration folder %1 cannot be written.</source>
        <translation>В папку настроек %1 нельзя записывать.</translation>
    </message>
    <message>
        <source>The lock file %1 cannot be made.</source>
        <translation>Не удаётся создать файл блокировки %1.</translation>
    </message>
</context>
<context>
    <name>Tavo</name>
    <message>
        <location filename="../app/ui/tavo.cpp" line="94" />
        <source>Hint!</source>
        <translation>Подсказка!</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="95" />
        <source>To autostart the program, please set option 
in the settings. To apply modified settings, 
minimize the program to tray by clicking on the cross.</source>
        <translation>Автозапуск включается в настройках.
Чтобы применить настройки, сверните
программу в трей кнопкой-крестиком.</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="222" />
        <source>Engine not started</source>
        <translation>Движок не запущен</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="223" />
        <source>The configuration could not be read; the buttons keep their normal job.</source>
        <translation>Не удалось прочитать настройки; кнопки работают как обычно.</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="107" />
        <source>quillet cannot start</source>
        <translation>quillet не может запуститься</translation>
    </message>
    <message>
        <location filename="../app/macro_text/macro_line_text.cpp" line="92" />
        <source>Release, </source>
        <translation>Отпускание, </translation>
    </message>
    <message>
        <location filename="../app/macro_text/macro_line_text.cpp" line="94" />
        <source>Scroll, </source>
        <translation>Прокрутка, </translation>
    </message>
    <message>
        <location filename="../app/macro_text/macro_line_text.cpp" line="96" />
        <source>Press, </source>
        <translation>Нажатие, </translation>
    </message>
    <message>
        <location filename="../app/macro_text/macro_line_text.cpp" line="123" />
        <source>scancode </source>
        <translation>скан-код </translation>
    </message>
    <message>
        <location filename="../app/macro_text/macro_line_text.cpp" line="129" />
        <source>Delay, </source>
        <translation>Пауза, </translation>
    </message>
    <message>
        <location filename="../app/macro_text/macro_line_text.cpp" line="130" />
        <source>ms</source>
        <translation>мс</translation>
    </message>
    <message>
        <location filename="../app/macro_text/macro_line_text.cpp" line="135" />
        <source>Unknown step, </source>
        <translation>Неизвестный шаг, </translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="306" />
        <source>Set file for save</source>
        <translation>Файл для сохранения</translation>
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
        <translation>Сохранение завершено</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="311" />
        <source>Backup result:</source>
        <translation>Результат сохранения:</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="311" />
        <location filename="../app/ui/tavo.cpp" line="329" />
        <source>ok</source>
        <translation>успешно</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="311" />
        <location filename="../app/ui/tavo.cpp" line="329" />
        <source>error</source>
        <translation>ошибка</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="315" />
        <source>Continue restore?</source>
        <translation>Продолжить восстановление?</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="315" />
        <source>Restore procedure will replace all profile and macros data!</source>
        <translation>Восстановление заменит все профили и макросы!</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="319" />
        <source>Select file for restore</source>
        <translation>Файл для восстановления</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="329" />
        <source>Restore complete</source>
        <translation>Восстановление завершено</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="329" />
        <source>Restore result:</source>
        <translation>Результат восстановления:</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="265" />
        <source>No system tray</source>
        <translation>Нет системного трея</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="266" />
        <source>This desktop shows no system tray, so quillet stays in the taskbar: the window is minimised and the bindings work while it is. Bring the window back from the taskbar to edit them.</source>
        <translation>На этом рабочем столе нет системного трея, поэтому quillet остаётся на панели задач: окно свёрнуто, и пока оно свёрнуто, привязки работают. Чтобы изменить их, разверните окно с панели задач.</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="1" />
        <source>Backup failed</source>
        <translation>Сохранение не удалось</translation>
    </message>
    <message>
        <location filename="../app/ui/tavo.cpp" line="1" />
        <source>Restore failed</source>
        <translation>Восстановление не удалось</translation>
    </message>
    <message>
        <source>Configuration file replaced</source>
        <translation>Файл настроек заменён</translation>
    </message>
    <message>
        <source>Another program replaced the configuration file %1.

Load the new file? &quot;No&quot; keeps the configuration shown here and saves it over the new one. The one not chosen is kept as %2.</source>
        <translation>Другая программа заменила файл настроек %1.

Загрузить новый файл? «Нет» оставит показанные здесь настройки и сохранит их поверх нового файла. Невыбранные настройки сохраняются в %2.</translation>
    </message>
    <message>
        <source>Another program removed the configuration file %1. The configuration shown here is saved in its place.</source>
        <translation>Другая программа удалила файл настроек %1. Показанные здесь настройки сохранены на его месте.</translation>
    </message>
    <message>
        <source>Another program replaced the configuration file %1. The configuration shown here is saved over it; the other file is kept as %2.</source>
        <translation>Другая программа заменила файл настроек %1. Показанные здесь настройки сохранены поверх него, а тот файл сохранён как %2.</translation>
    </message>
    <message>
        <source>The configuration could not be saved to %1, and nothing more is written to it. quillet asks again when its window comes back from the tray.</source>
        <translation>Не удалось сохранить настройки в %1, и больше в него ничего не записывается. quillet спросит снова, когда окно вернётся из трея.</translation>
    </message>
</context>
<context>
    <name>TextDialog</name>
    <message>
        <location filename="../app/ui/text.ui" line="6" />
        <source>Copy text</source>
        <translation>Текст для вставки</translation>
    </message>
    <message>
        <location filename="../app/ui/text.ui" line="39" />
        <source>Copy Text</source>
        <translation>Текст для вставки</translation>
    </message>
    <message>
        <location filename="../app/ui/text.ui" line="47" />
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
    <message>
        <location filename="../app/ui/text.ui" line="62" />
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>TrayController</name>
    <message>
        <location filename="../app/controllers/tray_controller.cpp" line="35" />
        <source>No profile is active</source>
        <translation>Ни один профиль не активен</translation>
    </message>
    <message>
        <location filename="../app/controllers/tray_controller.cpp" line="35" />
        <source>Profile %1 is active</source>
        <translation>Активен профиль %1</translation>
    </message>
    <message>
        <location filename="../app/controllers/tray_controller.cpp" line="41" />
        <source>quillet: bindings off while the window is open</source>
        <translation>quillet: привязки выключены, пока открыто окно</translation>
    </message>
    <message>
        <location filename="../app/controllers/tray_controller.cpp" line="44" />
        <source>quillet: bindings on</source>
        <translation>quillet: привязки включены</translation>
    </message>
    <message>
        <location filename="../app/controllers/tray_controller.cpp" line="46" />
        <source>quillet: bindings on, no profile</source>
        <translation>quillet: привязки включены, профиля нет</translation>
    </message>
    <message>
        <location filename="../app/controllers/tray_controller.cpp" line="46" />
        <source>quillet: bindings on, profile %1</source>
        <translation>quillet: привязки включены, профиль %1</translation>
    </message>
    <message>
        <location filename="../app/controllers/tray_controller.cpp" line="49" />
        <source>quillet: bindings paused</source>
        <translation>quillet: привязки приостановлены</translation>
    </message>
    <message>
        <location filename="../app/controllers/tray_controller.cpp" line="51" />
        <source>quillet: bindings off, the engine library is not loaded</source>
        <translation>quillet: привязки выключены, библиотека движка не загружена</translation>
    </message>
    <message>
        <location filename="../app/controllers/tray_controller.cpp" line="53" />
        <source>quillet: bindings off, the configuration could not be read</source>
        <translation>quillet: привязки выключены, не удалось прочитать настройки</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <location filename="../app/ui/tray_icon.cpp" line="35" />
        <source>&amp;Quit</source>
        <translation>&amp;Выход</translation>
    </message>
    <message>
        <location filename="../app/ui/tray_icon.cpp" line="50" />
        <source>Show</source>
        <translation>Показать</translation>
    </message>
    <message>
        <location filename="../app/ui/tray_icon.cpp" line="51" />
        <source>Pause bindings</source>
        <translation>Приостановить привязки</translation>
    </message>
</context>
<context>
    <name>WindowDialogs</name>
    <message>
        <location filename="../app/ui/window_dialogs.cpp" line="29" />
        <source>Not saved</source>
        <translation>Не сохранено</translation>
    </message>
    <message>
        <location filename="../app/ui/window_dialogs.cpp" line="29" />
        <source>The change could not be written to the database.</source>
        <translation>Изменение не удалось записать в базу данных.</translation>
    </message>
</context>
<context>
    <name>Arguments</name>
    <message>
        <location filename="../app/ui/arguments.cpp" line="18" />
        <source>Split as Windows splits a command line: quote an argument with blanks, &quot;C:\My files\a.txt&quot;.</source>
        <translation>Разбивается, как командная строка Windows: аргумент с пробелами берите в кавычки, &quot;C:\My files\a.txt&quot;.</translation>
    </message>
    <message>
        <location filename="../app/ui/arguments.cpp" line="21" />
        <source>Split at blanks, never by a shell: quote an argument with blanks, 'my file.txt'.</source>
        <translation>Разбивается по пробелам, без оболочки: аргумент с пробелами берите в кавычки, 'my file.txt'.</translation>
    </message>
</context>
<context>
    <name>ArgumentsDialog</name>
    <message>
        <location filename="../app/ui/arguments.ui" line="6" />
        <location filename="../app/ui/arguments.ui" line="56" />
        <source>Run application</source>
        <translation>Запустить программу</translation>
    </message>
    <message>
        <location filename="../app/ui/arguments.ui" line="62" />
        <source>Program:</source>
        <translation>Программа:</translation>
    </message>
    <message>
        <location filename="../app/ui/arguments.ui" line="73" />
        <source>Change program</source>
        <translation>Другая программа</translation>
    </message>
    <message>
        <location filename="../app/ui/arguments.ui" line="78" />
        <source>Arguments (optional):</source>
        <translation>Аргументы (необязательно):</translation>
    </message>
    <message>
        <location filename="../app/ui/arguments.ui" line="94" />
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
    <message>
        <location filename="../app/ui/arguments.ui" line="99" />
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>Shortcut</name>
    <message>
        <location filename="../app/ui/shortcut.cpp" line="35" />
        <source>No key came within %1 seconds: nothing changed.</source>
        <translation>За %1 секунд не нажато ни одной клавиши: ничего не изменилось.</translation>
    </message>
    <message>
        <location filename="../app/ui/shortcut.cpp" line="38" />
        <source>While capturing, every key comes here only, Esc and Enter too. F12 can only be typed.</source>
        <translation>Во время захвата все клавиши, включая Esc и Enter, попадают только сюда. F12 можно только ввести текстом.</translation>
    </message>
    <message>
        <location filename="../app/ui/shortcut.cpp" line="41" />
        <source>Keys cannot be captured: the recorder library is missing. Type the combination.</source>
        <translation>Захват клавиш невозможен: нет библиотеки записи. Введите сочетание текстом.</translation>
    </message>
    <message>
        <location filename="../app/ui/shortcut.cpp" line="55" />
        <source>Press the combination now (%1 s left). A mouse click stops the capture.</source>
        <translation>Нажмите сочетание (осталось %1 с). Щелчок мыши прекращает захват.</translation>
    </message>
    <message>
        <location filename="../app/ui/shortcut.cpp" line="64" />
        <source>The keyboard could not be taken over: type the combination.</source>
        <translation>Не удалось перехватить клавиатуру: введите сочетание текстом.</translation>
    </message>
    <message>
        <location filename="../app/ui/shortcut.cpp" line="69" />
        <source>Capturing…</source>
        <translation>Захват…</translation>
    </message>
    <message>
        <location filename="../app/ui/shortcut.cpp" line="94" />
        <source>Captured. Ok keeps it.</source>
        <translation>Захвачено. ОК сохраняет сочетание.</translation>
    </message>
    <message>
        <location filename="../app/ui/shortcut.cpp" line="98" />
        <source>The capture stopped at a mouse click: nothing changed.</source>
        <translation>Захват прерван щелчком мыши: ничего не изменилось.</translation>
    </message>
    <message>
        <location filename="../app/ui/shortcut.cpp" line="102" />
        <source>F12 ends every capture, so it cannot be pressed here: type it, for example Ctrl+F12.</source>
        <translation>F12 завершает любой захват, поэтому её нельзя нажать здесь: введите текстом, например Ctrl+F12.</translation>
    </message>
    <message>
        <location filename="../app/ui/shortcut.cpp" line="118" />
        <source>Type a combination, for example Ctrl+Shift+T, or press Capture.</source>
        <translation>Введите сочетание, например Ctrl+Shift+T, или нажмите «Захват».</translation>
    </message>
    <message>
        <location filename="../app/ui/shortcut.cpp" line="121" />
        <source>&quot;%1&quot; is no key this program knows.</source>
        <translation>Клавиша «%1» программе неизвестна.</translation>
    </message>
    <message>
        <location filename="../app/ui/shortcut.cpp" line="124" />
        <source>A shortcut needs one key besides Ctrl, Shift, Alt and %1, for example Ctrl+Shift+T.</source>
        <translation>Кроме Ctrl, Shift, Alt и %1 нужна одна клавиша, например Ctrl+Shift+T.</translation>
    </message>
    <message>
        <location filename="../app/ui/shortcut.cpp" line="129" />
        <source>A shortcut has one key besides the modifiers: &quot;%1&quot; is a second one.</source>
        <translation>Кроме модификаторов в сочетании одна клавиша, а «%1» — уже вторая.</translation>
    </message>
</context>
<context>
    <name>ShortcutDialog</name>
    <message>
        <location filename="../app/ui/shortcut.ui" line="6" />
        <location filename="../app/ui/shortcut.ui" line="55" />
        <source>Keyboard shortcut</source>
        <translation>Сочетание клавиш</translation>
    </message>
    <message>
        <location filename="../app/ui/shortcut.ui" line="61" />
        <source>Press Capture and then the keys, or type the combination, for example Ctrl+Shift+T.</source>
        <translation>Нажмите «Захват», а затем клавиши, или введите сочетание текстом, например Ctrl+Shift+T.</translation>
    </message>
    <message>
        <location filename="../app/ui/shortcut.ui" line="74" />
        <location filename="../app/ui/shortcut.cpp" line="79" />
        <source>Capture</source>
        <translation>Захват</translation>
    </message>
    <message>
        <location filename="../app/ui/shortcut.ui" line="86" />
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
    <message>
        <location filename="../app/ui/shortcut.ui" line="91" />
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
</TS>

# What the design fixes, as the tests compare with it: the design's own literals, kept apart from the
# product's identity on purpose, so that a wrong value in the one source is caught. Every test takes
# them from here (the C++ tests through designvalues.h).
# The application's title, the caption of its error boxes.
set(QUELVARO_DESIGN_PRODUCT_TITLE "Quelvaro")
set(QUELVARO_DESIGN_CAPTION "Quelvaro1.0.20131109")
set(QUELVARO_DESIGN_VERSION_TEXT "1.0.20131109")
set(QUELVARO_DESIGN_PRODUCT_CODE "Ormelvix")
# The window's texts.
set(QUELVARO_DESIGN_EXIT "退出")
set(QUELVARO_DESIGN_UPDATE "软件更新")
set(QUELVARO_DESIGN_PROMO_LINK "淘宝天猫正品vu药酒")
set(QUELVARO_DESIGN_RECIPES_TAB "中医药酒")
set(QUELVARO_DESIGN_ABOUT_TAB "关于")
# The recipe list's name, as a screen reader says it.
set(QUELVARO_DESIGN_LIST_NAME "药酒方")
set(QUELVARO_DESIGN_SITE_NAME "Talvenor")
set(QUELVARO_DESIGN_NOTICE "本软件所载药酒方仅供参考，请在医师指导下使用。")
# The site addresses after the site's root, which is a setting.
set(QUELVARO_DESIGN_UPDATE_TAIL "?qq=Ormelvix1.0.20131109")
set(QUELVARO_DESIGN_PROMO_TAIL "Links/Go.asp?ID=Mg&qq=Ormelvix1.0.20131109")
# The window's measures at the design's text height: its client area, its tab row, one title's row.
set(QUELVARO_DESIGN_CLIENT_WIDTH 846)
set(QUELVARO_DESIGN_CLIENT_HEIGHT 519)
set(QUELVARO_DESIGN_TAB_ROW_HEIGHT 37)
set(QUELVARO_DESIGN_TITLE_HEIGHT 19)
# The skin's frame: its caption strip's height and its borders' width, and the window's outer size with it.
set(QUELVARO_DESIGN_CAPTION_HEIGHT 28)
set(QUELVARO_DESIGN_BORDER 4)
set(QUELVARO_DESIGN_OUTER_WIDTH 854)
set(QUELVARO_DESIGN_OUTER_HEIGHT 551)
# A tab page's place in the tab control: left, top, width, height.
set(QUELVARO_DESIGN_SHEET_RECT "0, 37, 846, 426")
# The pause after which a typed letter starts a new type-ahead search.
set(QUELVARO_DESIGN_TYPE_AHEAD_PAUSE_MS 500)
# The skin's face and highlight colours: red, green, blue.
set(QUELVARO_DESIGN_FACE "237, 237, 237")
set(QUELVARO_DESIGN_HIGHLIGHT "176, 0, 0")

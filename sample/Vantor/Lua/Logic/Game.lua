-- The game module: the host hands over through these functions.
require("Logic.UIManager")
Game = {}

local frames = 0

function Game.SetGameVersion(app, res) print("Game.SetGameVersion", app, res) end
function Game.SetVerify(flag) print("Game.SetVerify", flag) end
function Game.SetGamePlatform(platform) print("Game.SetGamePlatform", platform) end
function Game.SetGameConf(conf) print("Game.SetGameConf", conf) end

local texts = {
    en = { title = "Vantor Forms", countdown = "Count-down", dialog = "Notice", close = "Close",
           body = "A dialog over the blurred interface.",
           news = "Welcome to the sample: forms, a blurred dialog, a count-down and two languages." },
    zh = { title = "万托界面", countdown = "倒计时", dialog = "提示", close = "关闭",
           body = "模糊界面上的对话框。",
           news = "欢迎来到示例：界面、模糊对话框、倒计时与语言切换。" },
}

local function Find(form, path)
    local t = form.transform:Find(path)
    return t and t.sceneObject
end

-- Text settings are not part of templates yet: size and alignment are given here.
local function Style(form, path, size, align, overflow)
    local text = Find(form, path):GetComponent(Engine.Text)
    text.fontSize = size
    text.alignment = align or 4
    if overflow then text.horizontalOverflow = 1 end
    return text
end

local function UseLanguage(name)
    local lang = Lang.instance()
    lang:SetLang(name)
    lang:Clear()
    for k, v in pairs(texts[name]) do lang:AddLang(k, v) end
    lang:Reload()
    local main = UIManager.Get("MainForm")
    if main then
        local roll = Find(main, "Marquee"):GetComponent(RollMessage)
        roll:ClearRoll()
        roll:AddMessage(lang:GetValue("news"))
    end
end

local function ShowMain()
    local mgr = UIFormManager.Instance
    local canvas = mgr.InstanceRoot.sceneObject:GetComponent(Engine.Canvas)
    canvas.worldCamera = mgr.UICamera
    local main = UIManager.Open("MainForm", "First")
    local fan = Find(main, "Fan"):GetComponent(CircleLayout)
    fan:FillTransArrBySibling()
    fan:SetCircle()
    Style(main, "Header/Title", 48)
    Style(main, "Marquee/Msg", 32, 3, true)
    Style(main, "Footer/Label", 36, 5)
    Style(main, "Footer/Clock", 44, 3)
    local clock = Find(main, "Footer/Clock")
    clock:GetComponent(TextGradientColor):SetFirstColor("#FFE066")
    clock:GetComponent(TextGradientColor):SetEndColor("#33CC66")
    clock:GetComponent(TimeTick):TimerTick(0, 3725, nil, function() print("count-down done") end, 1, 0, true)
    UIManager.Open("Toast", "Normal")
end

local blurred = nil

function Game.OnInitOK()
    print("Game.OnInitOK")
    Lang.instance()
    ShowMain()
    Engine.Update:Add(function(dt, unscaledDt)
        frames = frames + 1
        if frames == 2 then
            -- The table empties itself at its first frame; it is filled after that.
            UseLanguage("en")
        elseif frames == 3 then
            print("three frames, dt " .. string.format("%.4f", dt))
        elseif frames == 8 then
            -- The capture is drawn when the interface camera renders this frame; the dialog shows it from the next.
            blurred = UIFormManager.Instance:CreateBlurredCurrentUITexture()
            UIManager.Close("Toast")
        elseif frames == 9 then
            local dialog = UIManager.Open("Dialog", "Top")
            Find(dialog, "Backdrop"):GetComponent(Engine.RawImage).texture = blurred
            Style(dialog, "Panel/Title/Caption", 40)
            Style(dialog, "Panel/Body", 30)
            Style(dialog, "Panel/Close/Label", 34)
            Lang.instance():Reload()
        elseif frames == 18 then
            UseLanguage("zh")
        end
    end)
end

function Game.OnBackPressed() print("Game.OnBackPressed") end

-- The scripts' side of the forms: opening a form from its template into a group, closing it, and the life-cycle
-- calls that the form components send back.
UIManager = {}

local open = {}      -- name -> form object
local templates = nil

local function Template(name)
    templates = templates or Engine.SceneObject.Find("Templates")
    local t = templates and templates.transform:Find(name)
    return t and t.sceneObject
end

function UIManager.Open(name, group, data)
    local template = Template(name)
    if not template then
        print("UIManager: no template " .. name)
        return nil
    end
    local form = Engine.Instantiate(template)
    form.name = name .. "(Clone)"
    form:SetActive(true)
    if not UIFormManager.Instance:AddUI(group, form) then return nil end
    form:GetComponent(UIFormLogic):OnInit(data)
    open[name] = form
    return form
end

function UIManager.Close(name)
    local form = open[name]
    if not form or not Engine.IsAlive(form) then return end
    form:GetComponent(UIFormLogic):OnClose()
    UIFormManager.Instance:RemoveUI(form)
end

function UIManager.Get(name) return open[name] end

function UIManager.OnUIDataInit(form, name, data)
    print("UIManager.OnUIDataInit " .. name .. " depth " .. form:GetComponent(UIFormLogic).Depth)
end

function UIManager.OnUIClose(form, name) print("UIManager.OnUIClose " .. name) end

function UIManager.OnUIUnRegisterEvent(form, name) end

function UIManager.OnUIDestroy(form, name)
    print("UIManager.OnUIDestroy " .. name)
    if open[name] == form then open[name] = nil end
end
